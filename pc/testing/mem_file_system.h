#ifndef PC_TESTING_MEM_FILE_SYSTEM_H_
#define PC_TESTING_MEM_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pc/file_system.h"

namespace pc {

class MemLocks;
class MemMedium;

// Files held in memory, for tests. The file services find names by the
// DOS rule of pc/dos_names.h, as on the host: a name's folders are the parts
// of the stored names before a "/". The test access below takes names
// exactly as stored. Besides regular files it can hold directory entries,
// so that refusals can be tested; a new file needs an existing folder.
// Files written through an open File are visible at once. A file keeps its
// identity (Stat's inode) until it is deleted or replaced by Put; a renamed
// file keeps it; its stamp is a digest of its bytes. Locks are kept as the
// host keeps them: a lock that another open File holds is refused at once
// with kInUse. CreateBeside names its files NAME~00000001, NAME~00000002,
// ... (counting on until the name is free); there are no permissions to
// keep.
//
// Runs. Whatever uses the file system is one run, until KillRun ends it as
// SIGKILL or a power cut would end a process: the files it has open are
// closed and their locks are gone, and its temporary files stay where they
// are, owned by nobody. A later CreateBeside deletes such leftovers of its
// name, as the host's does; the temporary files of the live run are never
// touched.
//
// Besides the files as the program sees them, it keeps what a medium would
// hold after a power cut, as the host's file system gives it: a file's
// bytes as of its last Commit, and in each folder the names as of that
// folder's last sync. Rename syncs the folder it renames into, as the
// host's Rename does (pc/file_system.h); nothing else syncs a folder, so a
// file made by Open or CreateBeside, and a deletion, last only once a later
// Rename into the same folder has synced it. Files placed by Put, and
// directories, are on the medium at once. Writes are never torn: at a cut,
// every byte written to a file since its last Commit is lost together.
class MemFileSystem : public FileSystem {
 public:
  using Bytes = std::vector<uint8_t>;

  MemFileSystem();
  ~MemFileSystem() override;

  std::unique_ptr<File> Open(const std::string& name, OpenMode mode,
                             FileError* error) override;
  bool Delete(const std::string& name, FileError* error) override;
  bool Stat(const std::string& name, FileInfo* info, FileError* error) override;
  bool IsDirectory(const std::string& name) override;
  std::unique_ptr<File> CreateBeside(const std::string& name,
                                     std::string* created,
                                     FileError* error) override;
  bool Rename(const std::string& from, const std::string& to,
              FileError* error) override;
  bool RenameNoReplace(const std::string& from, const std::string& to,
                       FileError* error) override;

  // Ends the run that uses the file system, as a kill would: its open
  // files are closed at once (their locks with them), and until StartRun
  // every call, of the file system and of the files that were open, fails
  // with kNotOpen and changes nothing, so that what the dead run would
  // still do as its stack unwinds (the removal of its new file, say) never
  // happens. Its temporary files stay, owned by no run.
  void KillRun();
  // The next run begins.
  void StartRun();

  // Test access.
  void Put(const std::string& name, Bytes contents);
  void Put(const std::string& name, const std::string& contents);
  void AddDirectory(const std::string& name);
  bool Exists(const std::string& name) const;
  // The contents of name; empty when there is no such file.
  Bytes Get(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  std::vector<std::string> Names() const;

  // Crash images, for tests of what a save leaves behind. Each is a new
  // file system that holds what the next run would find: no open file, no
  // lock and no temporary file (a leftover NAME~XXXXXXXX is a file like
  // any other), and all of it on its medium. AfterKill gives the files as
  // they are now, as a process killed now leaves them; AfterPowerCut what
  // the medium holds now, as a power cut leaves it.
  std::unique_ptr<MemFileSystem> AfterKill() const;
  std::unique_ptr<MemFileSystem> AfterPowerCut() const;

 private:
  // The stored name that a DOS name stands for.
  std::string Resolve(const std::string& name) const;
  // True for a directory entry, or a folder that a stored name lies in.
  bool IsFolder(const std::string& name) const;
  // Refuses a new file at the stored name when its folder is missing or the
  // name is a directory's.
  bool MayCreate(const std::string& name, FileError* error) const;
  // True (kNotOpen) between KillRun and StartRun.
  bool Dead(FileError* error) const;

  std::map<std::string, std::shared_ptr<Bytes>> files_;
  std::set<std::string> directories_;
  // Shared with the open files, which may outlive this.
  std::shared_ptr<MemLocks> locks_;
  // What survives a power cut; shared with the open files, whose Commit
  // puts their bytes there.
  std::shared_ptr<MemMedium> medium_;
  // The files of CreateBeside not yet renamed or deleted: those of the live
  // run.
  std::set<std::string> temporaries_;
  unsigned next_temporary_ = 1;
};

}  // namespace pc

#endif  // PC_TESTING_MEM_FILE_SYSTEM_H_
