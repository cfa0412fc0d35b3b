// The commands of korvex715car-cli, in the order --help lists them.
//
// To add a command: one entry in kCommands below (its options by name from option_table.cpp,
// where a new option is one line in kOwnOptions) and its run function, declared in commands.h
// and defined in its own cmd_NAME.cpp. Parsing, --help, the man page and the bash and zsh
// completions follow from the entry; nothing else needs to change.
#include "cli/commands.h"

namespace korvex::cli {

namespace {

// For commands that name no options of their own from the shared table. Global options need no
// listing here: "ports --json" works with this empty list.
constexpr std::span<const std::string_view> kNone;
// An empty list makes the parser refuse the first extra word, because it compares the number of
// words already taken with the length of this list.
constexpr std::span<const PositionalSpec> kNoWords;

// Shared by every device operation, so adding a name here gives the option to all of them at once,
// in parsing as well as in the completions. The names are looked up as text and have to match the
// option table exactly, dashes included. Under "gang" these options belong after COMMAND, where
// the nested parser checks them against the operation's own entry.
constexpr std::string_view kDeviceOptions[] = {"--port", "--trace",   "--project",
                                               "--chip", "--file",    "--data-flash",
                                               "--e2",   "--records", "--records-required"};
// The fields are the name, whether the word is required, and how it completes. The name is also
// what the user reads when the word is left out: "OUT is needed".
constexpr PositionalSpec kOut[] = {{"OUT", true, Complete::File}};

// One text serves every device operation, reads and data flash included, so whatever is said here
// has to hold for all of them. The lines are broken by hand: adjacent literals are joined as they
// stand, so a new line needs its own \n or its words run into the next one. The last line has
// none, like the other texts in the table.
constexpr std::string_view kOperationText =
    "Chooses the chip, loads the files and sets the settings page as the options say, checks all\n"
    "of it, then connects the programmer and runs the command as its button in the window does (a\n"
    "command the window does not offer for the chip is refused before the port is opened). The\n"
    "information log goes to stdout as it grows, a progress bar to stderr when that is a terminal.\n"
    "Ten seconds without a byte from the programmer end the operation. SIGINT or SIGTERM ends it\n"
    "as interrupted: the port is closed and the log file written. Each operation that reached the\n"
    "programmer leaves its production record in the station's journal (see 'records').";

// Fills in the fields that the device operations have in common, leaving the name, the summary and
// the example. All of them run through RunOperation, which tells them apart by the command's name,
// so the name is more than a label: renaming an entry changes what RunOperation is asked to do.
// The example is written without the program's name, as in the other entries.
#define KORVEX_OPERATION(name, summary, example) \
  { name, summary, kOperationText, example, kNoWords, kDeviceOptions, true, &RunOperation }
// Differs from the macro above only in the required OUT word. The parser therefore refuses a read
// without a destination before RunOperation is called, and no port has been opened by then.
#define KORVEX_READ_OPERATION(name, summary, example) \
  { name, summary, kOperationText, example, kOut, kDeviceOptions, true, &RunOperation }

// No --chip, --file or settings here: connecting only probes the programmer and reports its frame
// mode, so there is no set-up to prepare.
constexpr std::string_view kConnectOptions[] = {"--port", "--trace"};
constexpr std::string_view kDoctorOptions[] = {"--port"};
// The main flash file is the positional FILE, so --file is missing on purpose. Only the data flash
// and E2 files, which may be left out, come as options.
constexpr std::string_view kLoadOptions[] = {"--chip", "--data-flash", "--e2"};
// Here --project is the set-up to start from, while the positional FILE is the one to be written.
// Both may be given in the same call. There is no --port, since nothing is sent to a programmer.
constexpr std::string_view kSaveProjectOptions[] = {"--project", "--chip", "--file"};
// The table has no way to say that at least one of these two is needed, so RunSettings checks that
// itself and reports a usage error.
constexpr std::string_view kSettingsOptions[] = {"--project", "--chip"};
// The only optional word in the table: "chips" alone lists the catalogue, and with NAME it shows
// one chip. A word that is not required never enters the parser's list of missing words.
constexpr PositionalSpec kChipName[] = {{"NAME", false, Complete::Chip}};
// For a file, the last field holds the extensions that completion offers. The parser does not look
// at it: it only counts the words, so a file with another extension still reaches the run
// function.
constexpr PositionalSpec kObjectFile[] = {{"FILE", true, Complete::File, kObjectFileExtensions}};
// The order matters: the words are stored by position, IN first and OUT second, and both are
// required. Completion narrows OUT by extension as well, although the file may not exist yet.
constexpr PositionalSpec kConvertFiles[] = {{"IN", true, Complete::File, kObjectFileExtensions},
                                            {"OUT", true, Complete::File, kObjectFileExtensions}};
// The word is required, so RunSaveProject can read positionals[0] without checking that it is
// there.
constexpr PositionalSpec kProjectFile[] = {{"FILE", true, Complete::File, "prj"}};
// These select the programmers and steer the whole run, so they are written before COMMAND. From
// COMMAND on, the words go to the nested parser, and a --port there would belong to the inner
// operation instead.
constexpr std::string_view kGangOptions[] = {"--port",         "--slot",        "--all",
                                             "--by-path",      "--all-or-none", "--advance-project",
                                             "--retry-failed", "--project"};
// Being listed here only lifts the "is given twice" check, and the values then collect in
// Invocation::lists in the order given. Whether the command takes the option at all is decided
// separately, through kGangOptions. Code that reads Invocation::values sees just the last port or
// slot, so every one of them has to be read from the lists.
constexpr std::string_view kGangRepeatable[] = {"--port", "--slot"};
// The word list feeds completion only; the nested parser looks the word up among all commands. The
// three reads (read, df-read and e2-read) are left out, since each takes one OUT file. A new
// device operation has to be added to this list too before completion offers it after "gang".
constexpr PositionalSpec kGangCommand[] = {
    {"COMMAND", true, Complete::Words,
     "auto blank erase program verify checksum info download write-option df-blank df-erase df-program "
     "df-verify e2-erase e2-program"}};

// --chip comes from the shared option table; the other filters are defined in full below because
// they belong to this command alone.
constexpr std::string_view kRecordsOptions[] = {"--chip"};
// Each entry gives the long name, the short letter (0 for none), the name of the value, the help
// text, and optionally how the value completes. An empty value name makes the option a flag: the
// parser then stores it in Invocation::flags and refuses "--csv=x". For --result, the "ok|failed"
// in the third field is what is shown as the value's name, while the last field holds the words
// that completion offers. The parser does not check a value against either, so a wrong word such
// as "--result good" gets past it.
constexpr OptionSpec kRecordsOwnOptions[] = {
    {"--since", 0, "TIME", "started at or after TIME (UTC: 2026-12-31, 2026-12-31T09:30, ...)"},
    {"--until", 0, "TIME", "started at or before TIME, all of it (2026-12-31: to the day's end)"},
    {"--serial", 0, "TEXT", "the serial number, as the record shows it"},
    {"--station", 0, "NAME", "the station that wrote the record"},
    {"--gang", 0, "ID", "the records of one gang run, by the id its summary gives"},
    {"--file-crc", 0, "CRC", "the main file's CRC-32 (1a2b3c4d or 0x1A2B3C4D)"},
    {"--result", 0, "ok|failed", "succeeded or failed", Complete::Words, "ok failed"},
    {"--csv", 0, "", "every field, a header line first"},
    {"--summary", 0, "",
     "operations, ok, failed and first-pass yield per day, chip and main file (with --csv or --json in "
     "that form)"},
    {"--export", 0, "FILE", "the records as CSV into FILE, written whole or not at all", Complete::File,
     "csv"},
    {"--verify", 0, "",
     "check every record's hash and the chain of each station: name each record changed or removed after "
     "it was written"},
    {"--records", 0, "URL", "read the line's PostgreSQL store (postgresql://...) instead of the journal"},
    {"--forward", 0, "",
     "send the records waiting in the journal to the server (--records URL or $KORVEX_RECORDS) and say how "
     "many still wait"},
};

// The fields are positional: name, summary, help text, example, words, options, a bool, and the
// run function, then the repeatable options, the nested flag and the command's own options. The
// bool is true on the entries whose text says that the options set the settings page. The last
// three can be left off, but not skipped: "records" spells out {} and false just to reach its own
// options, and "gang" stops after the nested flag. A value put in the wrong place may still
// compile, so compare a new entry with a neighbour.
const CommandSpec kCommands[] = {
    {"ports", "list the ports a programmer can be on",
     "Lists the ports a programmer can be on, one a line, sorted: the USB serial ports of the FTDI\n"
     "bridge (vendor 0x0403, driver ftdi_sio) and the paths in KORVEX_PORTS (colon-separated),\n"
     "each of which opened. Ports left out are named on stderr with the reason.",
     "ports --json", kNoWords, kNone, false, &RunPorts},
    {"connect", "find the programmer and report its frame mode",
     "Lists the programmer ports (see 'ports'), opens the last one in sort order, or PORT, sends\n"
     "the probe and waits up to 2 s for the programmer to answer. Prints the information log and\n"
     "the frame mode the programmer chose.",
     "connect -p /dev/ttyUSB0", kNoWords, kConnectOptions, false, &RunConnect},
    {"doctor", "check that this station can reach the programmer quickly",
     "For each programmer port (see 'ports', and --port), says whether you may open it and why (an\n"
     "ACL from udev's uaccess, the group, ...), whether ModemManager is told to leave it alone, the\n"
     "USB-serial bridge's latency timer, and whether another process holds it (and which); then\n"
     "whether the udev rule 70-korvex715car.rules is installed. Each finding that needs fixing comes\n"
     "with its fix. Exit code 0 when nothing needs fixing, 1 when something does, 3 when no\n"
     "programmer port is found.",
     "doctor -p /dev/ttyUSB0", kNoWords, kDoctorOptions, false, &RunDoctor},
    {"chips", "list the chip catalogue, or show one chip",
     "Lists every chip of the catalogue, one line each: series index and name, chip index, chip\n"
     "name, family code, chip type code, flash KB, block size x block count, data flash KB, the\n"
     "data flash range stored with the default address, E2 size in bytes. With NAME, shows that\n"
     "chip only (the first entry in catalogue order when it stands twice).",
     "chips uPD70F3746x", kChipName, kNone, false, &RunChips},
    {"load", "load object files as the window does and print the log with the checksums",
     "Chooses the chip and loads FILE into the main flash image as the window's \"加载\" does, then\n"
     "the data flash file and the E2 file when given, and prints the information log: the load\n"
     "lines, the checksum report, the data flash and E2 sums. The reader follows the extension:\n"
     "main flash .hex, .s19, .mot, .bin or none (binary); data flash and E2 files look at the first\n"
     "three letters after the dot (.hexa is HEX). No programmer is needed.",
     "load app.hex -c uPD70F3746x", kObjectFile, kLoadOptions, false, &RunLoad},
    {"convert", "convert an object file between HEX, S-records and binary",
     "Reads IN by its extension (.hex Intel HEX, .s19 or .mot Motorola S-records, .bin or none raw\n"
     "binary from address 0) and writes the bytes from its lowest to its highest address to OUT by\n"
     "OUT's extension, each byte at its address. Addresses IN has no data for are written as 0xFF,\n"
     "the erased state of flash. A damaged IN is refused with its fault and line and nothing is\n"
     "written.",
     "convert app.s19 app.hex", kConvertFiles, kNone, false, &RunConvert},
    {"settings", "print the target parameters and parameter block a set-up gathers",
     "Chooses the chip (--chip or --project is needed), sets the settings page as the options say,\n"
     "gathers it as an operation would and prints the target parameters field by field, then the\n"
     "parameter block the frames carry, in normal and in extended frame mode. No programmer is\n"
     "needed. Messages the window would show go to stderr; a setting that does not gather ends\n"
     "with exit code 1.",
     "settings -c uPD70F3746x --voltage 5", kNoWords, kSettingsOptions, true, &RunSettings},
    {"save-project", "write the chip, settings and object file to a project file",
     "Sets up the window as the options say (a project to start from, the chip, the object file,\n"
     "the settings page) and writes it to the project file FILE, replacing it only once the whole\n"
     "project is written. Every station then runs the set-up with\n"
     "'korvex715car-cli --project FILE auto'. No programmer is needed.",
     "save-project line3.prj -c uPD70F3746x -f app.hex --voltage 5", kProjectFile, kSaveProjectOptions, true,
     &RunSaveProject},
    {"gang", "run one device operation on several programmers at once",
     "Runs the same device operation (COMMAND with its own options, see 'auto --help') with the same\n"
     "chip, files and settings on several programmers at once, one workbench each on one event loop.\n"
     "The programmers are given before COMMAND: --port for each (slots named 1, 2, ...), --slot\n"
     "NAME=PORT, --all or --by-path. Each log line carries its port; on a terminal stderr shows one\n"
     "progress line per programmer. At the end a table gives each slot's port, programmer, chip,\n"
     "result, duration and serial number, with the panel's yield and time, and names each programmer\n"
     "that failed and why. A timeout, an error or a lost line ends only that programmer's run; a\n"
     "missing or busy port fails its slot and the others still run. With serial numbers on, the\n"
     "programmer at position i (from 0) is sent the start number S + i x increment, so no two chips\n"
     "of the panel share a number; the summary gives the next free start number. Exit code 0 when\n"
     "every programmer succeeded, 1 when one failed or did not run.",
     "gang -p /dev/ttyUSB0 -p /dev/ttyUSB1 auto -c uPD70F3746x -f app.hex", kGangCommand, kGangOptions, false,
     &RunGangCommand, kGangRepeatable, true},
    {"records",
     "production records: list, summary, CSV export, tamper check",
     "Lists the production records: one per device operation that reached the programmer, kept in\n"
     "this station's journal (records.sqlite in the data folder, $XDG_DATA_HOME/korvex715car), as a\n"
     "table, as CSV (--csv) or as JSON events (--json: one \"record\" event per record). The filters\n"
     "narrow the records; --summary, --export, --verify and --forward exclude each other.",
     "records --since 2026-12-31 --result failed --csv",
     kNoWords,
     kRecordsOptions,
     false,
     &RunRecords,
     {},
     false,
     kRecordsOwnOptions},
    KORVEX_OPERATION("auto", "blank check, erase when not blank, program and verify",
                     "auto -c uPD70F3746x -f app.hex"),
    KORVEX_OPERATION("blank", "blank-check the main flash", "blank -c uPD70F3746x"),
    KORVEX_OPERATION("erase", "erase the main flash (whole chip, or the block range with --mode block)",
                     "erase -c uPD70F3746x --mode block --start-block 2 --end-block 5"),
    KORVEX_OPERATION("program", "program the main flash from --file (whole chip, or the block range)",
                     "program -c uPD70F3746x -f app.hex"),
    KORVEX_OPERATION("verify", "verify the main flash against --file", "verify -c uPD70F3746x -f app.hex"),
    KORVEX_READ_OPERATION("read", "read the main flash into OUT (raw binary of the chip's range)",
                          "read chip.bin -c uPD70F3746x"),
    KORVEX_OPERATION("checksum", "read the chip's checksum", "checksum -c uPD70F3746x"),
    KORVEX_OPERATION("info", "read the chip information: signature, protection, OCD-ID, option bytes",
                     "info -c uPD70F3746x"),
    KORVEX_OPERATION("download", "download the images and the settings into the programmer's memory",
                     "download -c uPD70F3746x -f app.hex"),
    KORVEX_OPERATION("write-option", "write the security flags, OCD-ID and option data",
                     "write-option -c R5F64514xFD"),
    KORVEX_OPERATION("df-blank", "blank-check the data flash", "df-blank -c uPD70F3746x"),
    KORVEX_OPERATION("df-erase", "erase the data flash", "df-erase -c uPD70F3746x"),
    KORVEX_OPERATION("df-program", "program the data flash from --data-flash",
                     "df-program -c uPD70F3746x --data-flash data.hex"),
    KORVEX_OPERATION("df-verify", "verify the data flash", "df-verify -c uPD70F3746x --data-flash data.hex"),
    KORVEX_READ_OPERATION("df-read", "read the data flash into OUT (raw binary)",
                          "df-read data.bin -c uPD70F3746x"),
    KORVEX_OPERATION("e2-erase", "erase the E2 area", "e2-erase -c R5F64514xFD"),
    KORVEX_OPERATION("e2-program", "program the E2 area from --e2", "e2-program -c R5F64514xFD --e2 e2.hex"),
    KORVEX_READ_OPERATION("e2-read", "read the E2 area into OUT (raw binary)",
                          "e2-read e2.bin -c R5F64514xFD"),
};

#undef KORVEX_OPERATION
#undef KORVEX_READ_OPERATION

}  // namespace

// A view of the static table. The entries live as long as the program, so an Invocation can keep a
// plain pointer to its command.
std::span<const CommandSpec> AllCommands() { return kCommands; }

}  // namespace korvex::cli
