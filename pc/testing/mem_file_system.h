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

// A file system that holds its files in memory, for tests. The file services
// find names by the DOS rules of pc/dos_names.h, as on the host; the folders
// of a stored name are its parts before each "/". The test access methods
// below take names exactly as stored. Besides regular files, the file
// system can hold directory entries, so that refusals can be tested. A new
// file needs an existing folder. Bytes written through an open File are
// visible at once. A file keeps its identity (Stat's inode) until it is
// deleted or replaced by Put, and a renamed file keeps it too. A file's
// stamp is a digest of its bytes. Locks work as on the host: a lock that
// another open File holds is refused at once with kInUse. CreateBeside names
// its files NAME~00000001, NAME~00000002 and so on, counting up until the
// name is free. There are no permissions to copy.
//
// Runs. Whatever uses the file system counts as one run, until KillRun ends
// it as SIGKILL or a power cut would end a process. The run's open files
// are then closed and their locks released, and its temporary files stay
// where they are, owned by nobody. A later CreateBeside deletes such
// leftovers for its name, as the host's does; the temporary files of the
// live run are never touched.
//
// Besides the files as the program sees them, the file system keeps what a
// medium would hold after a power cut, following the host's file system: a
// file's bytes as of its last Commit, and in each folder the names as of
// that folder's last sync. Rename syncs the folder that it renames into, as
// the host's Rename does (pc/file_system.h). Nothing else syncs a folder, so
// a file made by Open or CreateBeside, or a deletion, lasts only once a
// later Rename into the same folder has synced it. Files placed by Put, and
// directories, are on the medium at once. Writes are never torn: at a power
// cut, all the bytes written to a file since its last Commit are lost
// together.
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

  // Ends the run that uses the file system, as a kill would. Its open files
  // are closed at once, and their locks are released. Until StartRun, every
  // call to the file system or to the files that were open fails with
  // kNotOpen and changes nothing, so that nothing the dead run would still
  // do while its stack unwinds (such as removing its new file) ever happens.
  // Its temporary files stay, owned by no run.
  void KillRun();
  // Begins the next run.
  void StartRun();

  // Test access.
  void Put(const std::string& name, Bytes contents);
  void Put(const std::string& name, const std::string& contents);
  void AddDirectory(const std::string& name);
  bool Exists(const std::string& name) const;
  // Returns the contents of name, or no bytes when there is no such file.
  Bytes Get(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  std::vector<std::string> Names() const;

  // Crash images, for tests of what a save leaves behind. Each is a new
  // file system that holds what the next run would find: no open file, no
  // lock and no temporary file (a leftover NAME~XXXXXXXX is a file like
  // any other), with everything on its medium. AfterKill returns the files
  // as they are now, as a process killed now leaves them. AfterPowerCut
  // returns what the medium holds now, as a power cut leaves it.
  std::unique_ptr<MemFileSystem> AfterKill() const;
  std::unique_ptr<MemFileSystem> AfterPowerCut() const;

 private:
  // Returns the stored name that a DOS name stands for.
  std::string Resolve(const std::string& name) const;
  // True for a directory entry, or for a folder that a stored name lies in.
  bool IsFolder(const std::string& name) const;
  // Refuses to create a file at the stored name when its folder is missing
  // or the name belongs to a directory.
  bool MayCreate(const std::string& name, FileError* error) const;
  // Returns true and sets *error to kNotOpen between KillRun and StartRun.
  bool Dead(FileError* error) const;

  std::map<std::string, std::shared_ptr<Bytes>> files_;
  std::set<std::string> directories_;
  // Shared with the open files, which may outlive the file system.
  std::shared_ptr<MemLocks> locks_;
  // What survives a power cut; shared with the open files, whose Commit
  // puts their bytes there.
  std::shared_ptr<MemMedium> medium_;
  // The files made by CreateBeside that are not yet renamed or deleted. They
  // belong to the live run.
  std::set<std::string> temporaries_;
  unsigned next_temporary_ = 1;
};

}  // namespace pc

#endif  // PC_TESTING_MEM_FILE_SYSTEM_H_
