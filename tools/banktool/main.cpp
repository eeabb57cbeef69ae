// banktool: list, extract, pack, verify and export bank files on the host,
// and check a game folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/banktool/commands.h"
#include "tools/banktool/entry_kind.h"
#include "tools/banktool/messages.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/whole_file.h"

namespace {

using banktool::Error;
using banktool::Printable;
using tools::BankError;

// What --help prints, and a wrong command line after its one line.
constexpr const char* kUsage =
    "usage: banktool list BANK\n"
    "       banktool extract [--force] BANK NAME [OUT]\n"
    "       banktool pack [--binary|--ascii] [--window 1024|2048|4096] [--lend-digit-colours] BANK ENTRY=SOURCE|FILE...\n"
    "       banktool verify BANK\n"
    "       banktool export [--force] BANK DIR\n"
    "       banktool check DIR\n"
    "       banktool --help | --version\n"
    "Commands:\n"
    "  list      every entry: name, packed and unpacked size, literal coding, window; then a total\n"
    "  extract   unpack the entry NAME (any case) to OUT, by default its own name\n"
    "  pack      a new bank, each entry imploded; a FILE is packed as it is under its own name,\n"
    "            ENTRY=SOURCE takes the entry from SOURCE, its native file or its modern form\n"
    "  verify    unpack every entry and check its size\n"
    "  export    every entry into DIR, as stored and in its modern form, then the pack command\n"
    "  check     what the continue screen will do wrong in the game folder DIR; plays it with the\n"
    "            cont-replay beside banktool, untouched and with a continue at 3 s\n"
    "Options:\n"
    "  --force   write over an existing file\n"
    "  --binary, --ascii, --window N   pack's literal coding and dictionary size (by default, per file\n"
    "            the smallest result)\n"
    "  --lend-digit-colours   pack moves a picture's pixels off the indices the digits, the font and\n"
    "            the credits line's greys draw with, each to its nearest free colour, and says how\n"
    "            many moved\n"
    "Exit codes: 0 done, 1 a failure or something found wrong (one line each on standard error),\n"
    "2 a wrong command line.\n";

// CONT_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
constexpr const char* kVersion = "banktool (cont) " CONT_VERSION "\n";

// The command line after parsing, before anything checks that it makes sense. Options are not tied
// to commands: `list --force` parses, and List never sees the flag.
struct Args {
  std::string program;  // argv[0]
  bool help = false;
  bool version = false;
  std::string command;
  std::vector<std::string> operands;
  bool force = false;
  bool lend_digit_colours = false;
  tools::PackOptions pack;
};

// A type of its own so that main can tell a wrong command line (usage text, exit code 2) from a
// failure while working (exit code 1).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes options and plain words in any order: the first plain word becomes the command, the rest
// its operands. When an option is repeated the last one wins, so `--binary --ascii` gives ascii. A
// fault here throws before Run looks at `help`, so `--help --bogus` is still a usage error.
Args ParseArgs(int argc, char** argv) {
  Args args;
  // With an empty argv the name stays empty, and Export falls back to "banktool" in the command it
  // prints.
  if (argc > 0) args.program = argv[0];
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      args.help = true;
    } else if (arg == "--version") {
      args.version = true;
    } else if (arg == "--force") {
      args.force = true;
    } else if (arg == "--lend-digit-colours") {
      args.lend_digit_colours = true;
    } else if (arg == "--binary" || arg == "--ascii") {
      args.pack.coding = arg == "--binary" ? tools::LiteralCoding::kBinary : tools::LiteralCoding::kAscii;
    } else if (arg == "--window") {
      // Steps on to the option's value, so the loop does not also read it as an operand; reaching
      // argc means the value is absent.
      if (++i == argc) throw UsageError("--window needs a size");
      const std::string size = argv[i];
      // Compared as text, so only these exact spellings pass: "02048" or "2048k" ends as 0 and is
      // refused.
      const unsigned window = size == "1024" ? 1024 : size == "2048" ? 2048 : size == "4096" ? 4096 : 0;
      if (window == 0) throw UsageError("window must be 1024, 2048 or 4096, not " + size);
      args.pack.window = static_cast<uint16_t>(window);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is not an option and falls through to the plain words. There is no "--" to end
      // the options, so a file whose name starts with a dash has to be given as "./-name".
      throw UsageError("unknown option " + arg);
    } else if (args.command.empty()) {
      args.command = arg;
    } else {
      args.operands.push_back(arg);
    }
  }
  return args;
}

// An unknown coding byte is shown with its number, such as "?7"; a bare "?" means the entry has no
// coding to show.
std::string CodingName(const tools::EntryInfo& e) {
  if (!e.coding) return "?";
  return *e.coding == 0 ? "binary" : *e.coding == 1 ? "ascii" : "?" + std::to_string(*e.coding);
}

std::string WindowName(const tools::EntryInfo& e) {
  if (!e.window_code) return "?";
  const uint8_t code = *e.window_code;
  // The window is 64 shifted left by the code: 4 gives 1024, 5 gives 2048 and 6 gives 4096.
  // Another code is shown raw, so 9 prints "?9".
  return code >= 4 && code <= 6 ? std::to_string(64u << code) : "?" + std::to_string(code);
}

// Prints the directory's own figures without unpacking anything, which is Verify's work. A faulty
// entry still gets its row and counts in the totals; the fault goes out through Error and turns
// the exit code to 1.
int List(const std::string& bank_path) {
  const std::vector<uint8_t> bank = tools::ReadFileBytes(bank_path);
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  // 64 bits wide, so that adding up many 32-bit sizes cannot overflow.
  int64_t packed = 0;
  int64_t unpacked = 0;
  bool faulty = false;
  for (const tools::EntryInfo& e : dir.entries) {
    std::printf("%-12s %10d %10d  %-6s %5s\n", Printable(e.name).c_str(), e.packed_size, e.unpacked_size,
                CodingName(e).c_str(), WindowName(e).c_str());
    packed += e.packed_size;
    unpacked += e.unpacked_size;
    if (!e.fault.empty()) {
      Error(bank_path + ": " + Printable(e.name) + ": " + e.fault);
      faulty = true;
    }
  }
  std::printf("%zu entries, %lld bytes packed, %lld bytes unpacked\n", dir.entries.size(),
              static_cast<long long>(packed), static_cast<long long>(unpacked));
  if (!dir.fault.empty()) {
    Error(bank_path + ": " + dir.fault);
    faulty = true;
  }
  return faulty ? 1 : 0;
}

int Extract(const std::string& bank_path, const std::string& name, std::optional<std::string> out, bool force) {
  // The name is brought to its DOS form before the bank is read, so a name that can match no entry
  // fails early.
  const std::optional<std::string> wanted = tools::DosName(name);
  if (!wanted) throw BankError(name + ": not a plain DOS 8.3 name");
  const std::vector<uint8_t> bank = tools::ReadFileBytes(bank_path);
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  const tools::EntryInfo* found = nullptr;
  for (const tools::EntryInfo& e : dir.entries) {
    // The stored length has to agree as well as the text. The search stops at the first match, so
    // a later entry of the same name cannot be extracted.
    if (e.name_length == wanted->size() && e.name == *wanted) {
      found = &e;
      break;
    }
  }
  if (!found) {
    // A directory fault is added to the message, as it may be why the entry was not found.
    throw BankError(bank_path + ": no entry " + *wanted + (dir.fault.empty() ? "" : " (" + dir.fault + ")"));
  }
  // Checked before unpacking, so a damaged entry leaves no output file behind.
  const std::string damage = tools::EntryDamage(bank, *found);
  if (!damage.empty()) throw BankError(bank_path + ": " + *wanted + ": " + damage);
  const tools::ExplodeResult unpacked = tools::UnpackEntry(bank, *found);
  try {
    tools::WriteFileAtomic(out.value_or(*wanted), unpacked.data, force);
  } catch (const tools::FileError& e) {
    throw tools::FileError(std::string(e.what()) + (force ? "" : " (use --force to overwrite)"));
  }
  return 0;
}

// Goes through the whole bank even after finding damage, so one run reports everything. A fault in
// the directory itself adds one to the count: three good entries under a faulty directory give "3
// entries, 1 damaged" and exit code 1.
int Verify(const std::string& bank_path) {
  const std::vector<uint8_t> bank = tools::ReadFileBytes(bank_path);
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  std::size_t damaged = 0;
  for (const tools::EntryInfo& e : dir.entries) {
    const std::string damage = tools::EntryDamage(bank, e);
    if (damage.empty()) {
      std::printf("%-12s ok\n", Printable(e.name).c_str());
    } else {
      Error(bank_path + ": " + Printable(e.name) + ": " + damage);
      ++damaged;
    }
  }
  if (!dir.fault.empty()) {
    Error(bank_path + ": " + dir.fault);
    ++damaged;
  }
  std::printf("%zu entries, %zu damaged\n", dir.entries.size(), damaged);
  return damaged == 0 ? 0 : 1;
}

// Picks the command by its name and operand count together, so a known command with the wrong
// number of operands reaches the throw at the end, just like an unknown one. Help and version come
// first and need no command; with both given, help wins.
int Run(const Args& args) {
  if (args.help || args.version) {
    std::fputs(args.help ? kUsage : kVersion, stdout);
    return 0;
  }
  const std::vector<std::string>& ops = args.operands;
  if (args.command == "list" && ops.size() == 1) return List(ops[0]);
  if (args.command == "extract" && (ops.size() == 2 || ops.size() == 3)) {
    return Extract(ops[0], ops[1], ops.size() == 3 ? std::optional(ops[2]) : std::nullopt, args.force);
  }
  // Needs the bank and at least one word to put in it; the words go on unparsed, since Pack splits
  // ENTRY=SOURCE itself.
  if (args.command == "pack" && ops.size() >= 2) {
    return banktool::Pack(ops[0], std::vector<std::string>(ops.begin() + 1, ops.end()), args.pack, args.lend_digit_colours);
  }
  if (args.command == "verify" && ops.size() == 1) return Verify(ops[0]);
  if (args.command == "export" && ops.size() == 2) return banktool::Export(ops[0], ops[1], args.force, args.program);
  if (args.command == "check" && ops.size() == 1) return banktool::Check(ops[0]);
  throw UsageError(args.command.empty() ? "no command given" : "wrong use of " + args.command);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Parsing happens inside the try too, so its UsageError is caught below.
    return Run(ParseArgs(argc, argv));
  } catch (const UsageError& e) {
    Error(e.what());
    std::fputs(kUsage, stderr);
    return 2;
  } catch (const std::exception& e) {
    // This handler has to come second: UsageError is also a std::exception and would otherwise end
    // here with exit code 1 and no usage text.
    Error(e.what());
    return 1;
  }
}
