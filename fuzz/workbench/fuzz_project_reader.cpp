// A damaged project file loaded into a freshly started window, its object file found again
// when the named one is missing, then gathered as the next operation would: nothing may crash,
// and every value must stay within its control.
//
// Input: the file's text, lines ended by CR LF or LF. Unless it starts with ';' the project
// header is put in front, so that most inputs reach the lines behind it.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/fake_machine.h"
#include "workbench/project_file.h"
#include "workbench/workbench.h"

namespace {

using namespace korvex;

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.empty() || text[0] != ';') lines.emplace_back(kProjectHeader);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t cut = end;
    if (cut > start && text[cut - 1] == '\r') --cut;
    lines.push_back(text.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

size_t Characters(const std::string& text) {
  size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckEdit(const Edit& edit) {
  Check(edit.maxLength == 0 || Characters(edit.text) <= size_t(edit.maxLength));
}
void CheckSpin(const SpinEdit& spin) {
  Check(spin.value >= spin.minValue && spin.value <= std::max(spin.minValue, spin.maxValue));
}
template <class List>
void CheckItem(const List& list) {
  Check(list.itemIndex >= 0 && list.itemIndex < static_cast<int>(list.items.size()));
}

// A small object file on the disk for the whole run; the one a relocation finds.
class ObjectFileOnDisk {
 public:
  ObjectFileOnDisk() {
    char name[] = "/tmp/korvex-fuzz-project-XXXXXX.bin";
    const int fd = ::mkstemps(name, 4);
    if (fd < 0) std::abort();
    FILE* file = ::fdopen(fd, "wb");
    const unsigned char bytes[64] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    path_ = name;
  }
  ~ObjectFileOnDisk() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::string& ObjectFile() {
  static const ObjectFileOnDisk file;
  return file.Path();
}

// One window for the whole run, shown once; each input starts from what it held then. A project
// load and a gathering change only these records, the images and the scripted machine's logs.
class Station : public fakes::FakeMachine {
 public:
  Station() {
    dialogs.answer = true;
    dialogs.openAnswer = {true, ObjectFile(), 1};
    files.files[ObjectFile()] = {};
    wb.FormShow();
    shown_ = Shown{wb.params,      wb.state,          wb.controls,          wb.images.descriptors,
                   wb.images.sums, wb.images.dialogs, wb.link.blockCounter, wb.link.operationBlockCount};
    dialogs_ = dialogs;
  }

  // Back to the window as it was shown.
  void Reset() {
    wb.params = shown_.params;
    wb.state = shown_.state;
    wb.controls = shown_.controls;
    wb.log.Clear();
    ImageUnit& unit = wb.images;
    // The shown window's images are zero. Only a main flash load writes them, and it first clears
    // main flash 0..0x1FFFFF to 0xFF, of which a 64-byte file can cover only one end.
    const std::span<uint8_t> main = unit.images.MainFlash();
    if (main[0] != 0 || main[0x1FFFFF] != 0) {
      std::memset(main.data(), 0, main.size());
      std::memset(unit.images.DataFlash().data(), 0, unit.images.DataFlash().size());
    }
    unit.descriptors = shown_.descriptors;
    unit.sums = shown_.sums;
    unit.HexViewer = unit.EepViewer = unit.E2xViewer = HexView{};
    unit.dialogs = shown_.fileDialogs;
    unit.lastLoadFailed = false;
    wb.link.blockCounter = shown_.blockCounter;
    wb.link.operationBlockCount = shown_.operationBlockCount;
    dialogs = dialogs_;
    files.files.erase("/line3.prj");
  }

  Workbench wb{Parts()};

 private:
  struct Shown {
    TargetParams params;
    WorkbenchState state;
    Controls controls;
    ImageDescriptors descriptors;
    ChecksumValues sums;
    FileDialogs fileDialogs;
    uint16_t blockCounter;
    uint16_t operationBlockCount;
  };

  Shown shown_;
  fakes::FakeDialogs dialogs_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Station station;
  // Put back at the end of the input, so that each input frees what it allocated (else
  // libFuzzer takes it for a leak and runs it again).
  struct Reset {
    Station& station;
    ~Reset() { station.Reset(); }
  } reset{station};
  Workbench& wb = station.wb;
  station.files.files["/line3.prj"] = Lines(data, size);
  Controls& c = wb.controls;

  wb.LoadProjectFile("/line3.prj");
  wb.GatherSettingsForOperation();

  for (const Edit* edit : {&c.MCUNameEdit, &c.SNEdit, &c.GainEdit, &c.AddrEdit}) CheckEdit(*edit);
  for (const SpinEdit* spin : {&c.SpinEditVddTim, &c.SpinEditRstTim, &c.SpEditInTim, &c.SpEditOfTim,
                               &c.SpinEditNum, &c.SpinEditBlkSR, &c.SpinEditBlkED})
    CheckSpin(*spin);
  CheckItem(c.RadioGrpRST);
  CheckItem(c.RadGropClk);
  CheckItem(c.ComboBoxOsc);
  Check(c.RadioButtonV3.checked != c.RadioButtonV5.checked);
  Check(c.RadioBtnCP.checked != c.RadioBtnBLK.checked);
  return 0;
}
