#pragma once
// The window's --help, which its man page is made from as well.

namespace korvex {

inline constexpr const char* kWindowUsage =
    "usage: korvex715car [--help] [--version] [--project-menu]\n"
    "\n"
    "The Korvex715Car Programmer window. At start it lists the programmer ports and connects\n"
    "the programmer on the last one in sort order.\n"
    "\n"
    "  --help, -h      show this text\n"
    "  --version       show the version\n"
    "  --project-menu  show the project file entries, hidden in the standard layout: the menu\n"
    "                  entries \"加载工程文件(&P)\" and \"保存到工程文件(&J)\" and the tool button\n"
    "                  \"打开工程\"\n"
    "\n"
    "Ports: the USB serial ports of the programmer's FTDI bridge, plus the paths in\n"
    "KORVEX_PORTS (colon-separated), for instance a simulated programmer's pseudo-terminal.\n"
    "The user needs read and write access to the port: the udev rule 70-korvex715car.rules\n"
    "gives it to the user at the seat, or join the dialout group; 'korvex715car-cli doctor'\n"
    "checks the port.\n"
    "\n"
    "Records: each device operation leaves its production record in records.sqlite in the data\n"
    "folder ($XDG_DATA_HOME/korvex715car); \"Records\" in the menu bar lists them, exports them and\n"
    "sets the line's PostgreSQL server (KORVEX_RECORDS, when set, names it instead).\n"
    "\n"
    "Keys: F1 about, F2 save, F3 load, F4 download, F5 automatic run, F7 blank check,\n"
    "F8 erase, F9 program, F10 verify; a blank or Enter anywhere starts the automatic run.\n";

}  // namespace korvex
