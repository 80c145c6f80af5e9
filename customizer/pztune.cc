#include "customizer/pztune.h"

#include "customizer/block_search.h"
#include "customizer/block_text.h"
#include "customizer/command_line.h"
#include "customizer/config_block.h"
#include "customizer/form.h"
#include "customizer/help.h"
#include "customizer/lock_wait.h"
#include "customizer/messages.h"
#include "customizer/program_file.h"
#include "customizer/screens.h"
#include "customizer/write_back.h"
#include "host/host_options.h"
#include "panel/panel.h"
#include "panel/video_services.h"
#include "pc/assert.h"
#include "pc/dos.h"
#include "pc/keys.h"

namespace customizer {

const std::string_view usage_lines[] = {
    "\nPZTUNE: DOS Peruza customization program version 1.12a\n",
    "Free software under the MIT licence, with no warranty; see --version.\n",
    "Written for the emulated PC by the dosutils authors.\n",
    "\nThis program allows you to customize the usage of the 10 function "
    "keys\n",
    "and the color screen attribute bytes used by Peruza. Enter\n",
    "\t\tPZTUNE [program-name]\n",
    "where program name defaults to PZ.EXE if not entered.\n",
    "",
};

namespace {

constexpr uint16_t FORM_OPTIONS = panel::PO_DRAW | panel::PO_CLEAR |
                                  panel::PO_CLEAR_AT_END | panel::PO_INPUT |
                                  panel::PO_BIOS_KEYS;
// The form returns the scan code of the function key that ended it.
constexpr uint8_t F1 = pc::key::ScanOf(pc::key::F(1));
constexpr uint8_t F2 = pc::key::ScanOf(pc::key::F(2));
constexpr uint8_t F10 = pc::key::ScanOf(pc::key::F(10));

// The exit status of --show and --set when the block was not found or could
// not be read, and that of --set when it could not write the block back.
constexpr int NOT_FOUND_STATUS = 3;
constexpr int WRITE_FAILED_STATUS = 4;
// On a terminal, --show draws a sample after each byte: text in the byte's
// display attribute or, for a border value, blocks in its colour.
constexpr char ATTRIBUTE_SAMPLE[] = " Sample ";
constexpr char BORDER_SAMPLE[] = "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB";
// Attribute bytes 3 and 4 are entry_border and exit_border.
constexpr bool is_border(int k) { return k == 3 || k == 4; }

class Customizer {
 public:
  Customizer(pc::Machine& machine, std::string_view invoked_as)
      : machine_(machine),
        dos_(machine.dos()),
        video_(machine),
        panel_(video_),
        file_(dos_),
        invoked_as_(invoked_as) {}

  int run(const std::vector<std::string>& args);

 private:
  void print_usage();
  void print(std::string_view text);
  // Writes a host-side text, such as the refusal of an option, on standard
  // error.
  void complain(std::string_view text);
  void report(std::string_view message);
  // Mounts and selects the drives of --drive in their order.
  void use_drives(const std::vector<pc::DriveSetting>& drives);
  // Opens the program in the given mode and searches it. A failure is
  // reported with the program's messages, and its exit status is returned.
  // Returns -1 when the block was found.
  int open_and_search(pc::OpenMode mode, SearchResult* found);
  int edit_loop(const SearchResult& found);
  // Runs --show, which prints the block as text on standard output. The
  // file is only read.
  int show();
  // Runs --set, which checks the entries as the form checks them and then
  // writes the block back as F2 does.
  int set(const std::vector<std::string>& entries);

  pc::Machine& machine_;
  pc::Dos& dos_;
  panel::VideoServices video_;
  panel::Panel panel_;
  ProgramFile file_;
  // The name that the program was started by, which its host-side texts
  // show.
  std::string invoked_as_;
  std::string program_name_;
  int lock_wait_seconds_ = LOCK_WAIT_SECONDS;
  // --show and --set keep standard output for the lines of the block, so
  // with them the usage text goes to standard error.
  int usage_handle_ = pc::Dos::kStdout;
  Window window_{};
  ConfigBlock block_{};
  Screens screens_;
};

void Customizer::print_usage() {
  for (std::string_view line : usage_lines) {
    if (line.empty()) break;
    dos_.WriteStream(usage_handle_, line);
  }
}

void Customizer::complain(std::string_view text) {
  dos_.WriteStream(pc::Dos::kStderr, text);
}

void Customizer::print(std::string_view text) {
  dos_.WriteStream(pc::Dos::kStdout, text);
}

void Customizer::report(std::string_view message) {
  dos_.WriteStream(pc::Dos::kStderr, with_name(message, program_name_));
}

void Customizer::use_drives(const std::vector<pc::DriveSetting>& drives) {
  for (const pc::DriveSetting& drive : drives) {
    if (drive.folder.empty()) {
      dos_.SelectDrive(drive.drive);
      continue;
    }
    pc::FileError error;
    const bool mounted = dos_.MountDrive(drive.drive, drive.folder, &error);
    // The command line takes only the folders that a drive can have.
    DOSUTILS_ASSERT(mounted);
  }
}

int Customizer::run(const std::vector<std::string>& args) {
  // The mode changes before anything is written, even the usage text.
  video_.read_video_state();
  video_.select_text_mode();

  CommandLine command = parse_command_line(args);
  use_drives(command.drives);
  program_name_ = command.program_name;
  lock_wait_seconds_ = command.lock_wait_seconds;
  if (command.block_on_stdout) usage_handle_ = pc::Dos::kStderr;
  switch (command.action) {
    case Action::USAGE:
      print_usage();
      return 1;
    case Action::UNKNOWN_OPTION:
    case Action::NO_ENTRIES:
    case Action::BAD_LOCK_WAIT:
    case Action::BAD_DRIVE:
      complain(refusal_text(invoked_as_, command));
      return 1;
    case Action::VERSION:
      print(pc::VersionText(invoked_as_));
      return 0;
    case Action::HELP:
      print_usage();
      print(options_text(invoked_as_));
      return 0;
    case Action::SHOW:
      return show();
    case Action::SET:
      return set(command.entries);
    case Action::EDIT:
      break;
  }
  SearchResult found;
  int failed = open_and_search(pc::OpenMode::kUpdate, &found);
  // When the block is missing, a run of the form ends with status 0.
  if (failed == NOT_FOUND_STATUS) return 0;
  if (failed >= 0) return failed;
  return edit_loop(found);
}

int Customizer::open_and_search(pc::OpenMode mode, SearchResult* found) {
  if (!file_.open(program_name_, mode)) {
    report(PARAMETER_ERROR);
    print_usage();
    return 1;
  }
  *found = search_config_block(dos_, file_.handle(), window_);
  switch (found->status) {
    case SearchStatus::SEEK_FAILED:
      report(SEEK_READ_ERROR);
      file_.close();
      return NOT_FOUND_STATUS;
    case SearchStatus::READ_FAILED:
      report(NOT_FOUND_ERROR);
      file_.close();
      return NOT_FOUND_STATUS;
    case SearchStatus::FOUND:
      break;
  }
  block_ = decode_config_block(window_.data() + found->block_index);
  return -1;
}

int Customizer::edit_loop(const SearchResult& found) {
  load_form(block_, screens_.main_form);
  for (;;) {
    uint8_t key = static_cast<uint8_t>(panel_.show_panel(
        FORM_OPTIONS, screens_.main_form.count(), screens_.main_form.fields()));
    video_.set_cursor_position(0, 0, 0);
    if (key == F10) {
      file_.close();
      return 0;
    }
    if (key == F1) {
      show_help(panel_, video_, screens_);
      continue;
    }
    if (key != F2) continue;
    // Errors are marked on the form, and input starts in the first of them.
    if (validate_form(screens_.main_form, block_) >= 0) continue;
    // The form has been cleared. While another program holds the file, the
    // screen says so, and F10 or Ctrl-Break gives up the update in the same
    // way as F10 leaves the form.
    LockWait wait(machine_, lock_wait_seconds_);
    wait.give_up_by_keys([this] {
      video_.write_teletype(with_name(LOCK_WAITING, program_name_));
    });
    const WriteBackStatus status =
        write_back(file_, found, window_, block_, wait);
    if (status != WriteBackStatus::GAVE_UP) {
      report(write_back_message(status));
    }
    return 0;
  }
}

int Customizer::show() {
  SearchResult found;
  int failed = open_and_search(pc::OpenMode::kRead, &found);
  if (failed >= 0) return failed;
  file_.close();
  // Samples are drawn only for a reader at a terminal; a file or a pipe
  // gets nothing but the lines.
  uint16_t device = 0;
  pc::FileError error;
  const bool console =
      dos_.DeviceInformation(pc::Dos::kStdout, &device, &error) &&
      (device & pc::Dos::kCharacterDevice) != 0 &&
      (device & pc::Dos::kConsoleOutput) != 0;
  const std::vector<std::string> lines = block_lines(block_);
  for (size_t n = 0; n < lines.size(); ++n) {
    print(lines[n]);
    const int k = static_cast<int>(n) - COMMAND_COUNT;
    if (console && k >= 0) {
      const uint8_t byte = block_.attribute(k);
      print(" ");
      if (is_border(k)) {
        // A border register value is a colour, so it is shown as a swatch
        // of that colour. A write to standard output never fails as far as
        // the program is concerned (see Dos::WriteStream).
        (void)dos_.WriteInAttribute(pc::Dos::kStdout, BORDER_SAMPLE,
                                    byte & 0x0F, &error);
      } else {
        (void)dos_.WriteInAttribute(pc::Dos::kStdout, ATTRIBUTE_SAMPLE, byte,
                                    &error);
      }
    }
    print("\n");
  }
  return 0;
}

int Customizer::set(const std::vector<std::string>& entries) {
  SearchResult found;
  int failed = open_and_search(pc::OpenMode::kUpdate, &found);
  if (failed >= 0) return failed;
  const std::vector<std::string> bad =
      set_entries(entries, screens_.main_form, block_);
  if (!bad.empty()) {
    for (const std::string& line : bad)
      complain(invoked_as_ + ": " + line + "\n");
    file_.close();
    return 1;
  }
  // This is the same checked write-back as that of F2. It waits as long
  // for a lock, but it cannot be given up.
  LockWait wait(machine_, lock_wait_seconds_);
  const WriteBackStatus status =
      write_back(file_, found, window_, block_, wait);
  if (status == WriteBackStatus::LOCK_TIMED_OUT) {
    complain(invoked_as_ + ": " + program_name_ + ": " +
             lock_held_text(lock_wait_seconds_) + "\n");
  }
  report(write_back_message(status));
  return status == WriteBackStatus::UPDATED ? 0 : WRITE_FAILED_STATUS;
}

}  // namespace

int run_pztune(pc::Machine& machine, const std::vector<std::string>& args,
               std::string_view invoked_as) {
  Customizer customizer(machine, invoked_as);
  return customizer.run(args);
}

}  // namespace customizer
