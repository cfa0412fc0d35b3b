// Saving a set-up to a project file and loading it back, as the operator does in the window.
#include "fakes/temp_dir.h"
#include "images/image_unit.h"
#include "workbench/project_file.h"
#include "workbench/station.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

constexpr const char* kProject = "/line3/line3.prj";
constexpr const char* kObjectFile = "/line3/app.bin";

class ProjectCommands : public WorkbenchFixture {
 protected:
  // A set-up whose project is on the disk: chip, block range, object file.
  std::vector<std::string> SavedProject(const std::string& objectFile = kObjectFile) {
    Choose("uPD70F3746x");
    SetChecked(c, c.RadioBtnBLK, true);
    SetValue(c.SpinEditBlkSR, 2);
    SetValue(c.SpinEditBlkED, 5);
    wb.state.fileLoaded = 1;
    c.FileInfoEdit.text = objectFile;
    return ProjectFileLines(c, t);
  }

  // An object file on the disk, which a station's files know of.
  std::string ObjectFile(fakes::FakeFiles& known, const std::string& name) {
    const std::string path = dir.Write(name, std::string("\x01\x02\x03\x04", 4));
    known.files[path] = {};
    known.modified[path] = 1570889002;
    return path;
  }

  testing::TempDir dir;

  void SaveAnswer(const std::string& path) { dialogs.saveAnswer = {true, path, 1}; }
  void OpenAnswer(const std::string& path) { dialogs.openAnswer = {true, path, 1}; }
};

TEST_F(ProjectCommands, SavingNeedsAConfirmedChipAndALoadedFile) {
  SaveAnswer(kProject);
  struct Case {
    bool chip, file;
    const char* text;
  };
  for (const Case& k : {Case{false, true, "未选择并确认芯片型号！"}, Case{true, false, "未加载目标文件！"},
                        Case{false, false, "未选择并确认芯片型号！"}}) {
    dialogs.messages.clear();
    wb.state.chipConfirmed = k.chip;
    wb.state.fileLoaded = k.file;
    korvex::Run(c.SavetoProject1.onClick);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].first, MessageKind::Information);
    EXPECT_EQ(dialogs.messages[0].second, k.text);
  }
  EXPECT_TRUE(dialogs.saveRequests.empty());
  EXPECT_FALSE(files.Exists(kProject));
}

TEST_F(ProjectCommands, SavingWritesTheSetUpWhereTheOperatorChose) {
  const std::vector<std::string> expected = SavedProject();
  korvex::Run(c.SavetoProject1.onClick);  // cancelled
  EXPECT_FALSE(files.Exists(kProject));
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].title, "Save to Korvex715xx Project File");
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Korvexxx Project File(*.prj)|*.prj");
  EXPECT_EQ(dialogs.saveRequests[0].defaultExt, "PRJ");

  SaveAnswer(kProject);
  korvex::Run(c.SavetoProject1.onClick);
  EXPECT_EQ(files.files[kProject], expected);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].first, MessageKind::Plain);
  EXPECT_EQ(dialogs.messages[0].second, "工程文件\" /line3/line3.prj\" 已保存！");
}

TEST_F(ProjectCommands, AFailedSaveKeepsThePreviousProjectAndSaysSo) {
  SavedProject();
  files.files[kProject] = {"the previous project"};
  files.unwritable.insert(kProject);
  EXPECT_FALSE(wb.SaveProjectFile(kProject));
  EXPECT_EQ(files.files[kProject], (std::vector<std::string>{"the previous project"}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].first, MessageKind::Error);
  EXPECT_EQ(dialogs.messages[0].second, "Cannot write file \"/line3/line3.prj\": Permission denied");
}

// The project file is in the 8-bit code page: a path with a character it has no code for would
// be saved as another path (with "?") and the project would load another file or none.
TEST_F(ProjectCommands, AnObjectFilePathTheCodePageCannotHoldIsNotSaved) {
  SavedProject("/line3/固件😀.bin");
  files.files[kProject] = {"the previous project"};
  SaveAnswer(kProject);
  for (const std::function<void()>& save :
       std::initializer_list<std::function<void()>>{[&] { korvex::Run(c.SavetoProject1.onClick); },
                                                    [&] { EXPECT_FALSE(wb.SaveProjectFile(kProject)); }}) {
    dialogs.messages.clear();
    save();
    EXPECT_EQ(dialogs.messages,
              (decltype(dialogs.messages){
                  {MessageKind::Error,
                   "目标文件路径\"/line3/固件😀.bin\"含有GBK编码以外的字符，不能保存到工程文件！"
                   "请将目标文件移到只含GBK字符的路径下再保存。"}}));
  }
  EXPECT_TRUE(dialogs.saveRequests.empty()) << "refused before the operator chooses where";
  EXPECT_EQ(files.files[kProject], (std::vector<std::string>{"the previous project"}));

  c.FileInfoEdit.text = "/line3/固件.bin";  // GBK holds these
  EXPECT_TRUE(wb.SaveProjectFile(kProject));
}

TEST_F(ProjectCommands, LoadingAsksForTheProjectFile) {
  korvex::Run(c.LoadProjectFile1.onClick);
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].title, "Open Korvex715xx Project File");
  EXPECT_EQ(dialogs.openRequests[0].filter, "Korvexxx Project Files(*.prj)|*.prj");
  EXPECT_EQ(dialogs.openRequests[0].defaultExt, "*.prj");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(wb.log.Count(), 0u);  // cancelled: nothing happens

  korvex::Run(c.SpeedButton1.onClick);  // "打开工程" is the same command
  EXPECT_EQ(dialogs.openRequests.size(), 2u);
}

TEST_F(ProjectCommands, TheProjectEntriesAreHiddenUntilShown) {
  for (const Control* entry :
       std::initializer_list<const Control*>{&c.LoadProjectFile1, &c.SavetoProject1, &c.SpeedButton1})
    EXPECT_FALSE(entry->visible);
  wb.ShowProjectEntries();
  for (const Control* entry :
       std::initializer_list<const Control*>{&c.LoadProjectFile1, &c.SavetoProject1, &c.SpeedButton1})
    EXPECT_TRUE(entry->visible);
  EXPECT_EQ(c.SpeedButton1.caption, "打开工程");
}

struct Unloadable {
  const char* name;
  std::vector<std::string> lines;  // empty: no such file
  MessageKind kind;
  const char* message;
};

void PrintTo(const Unloadable& u, std::ostream* out) { *out << u.name; }

class UnloadableProject : public ProjectCommands, public ::testing::WithParamInterface<Unloadable> {};

TEST_P(UnloadableProject, IsReportedAndLoadsNoObjectFile) {
  if (!GetParam().lines.empty()) files.files[kProject] = GetParam().lines;
  OpenAnswer(kProject);
  korvex::Run(c.LoadProjectFile1.onClick);
  EXPECT_EQ(wb.log.Lines(), (std::vector<std::string>{"> ------------ Load Project File------------- "}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].first, GetParam().kind);
  EXPECT_EQ(dialogs.messages[0].second, GetParam().message);
  EXPECT_EQ(wb.state.fileLoaded, 0);
  EXPECT_EQ(c.FileInfoEdit.text, "Please Load the Hex/Bin File..........");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableProject,
    ::testing::Values(Unloadable{"NotAProject",
                                 {"[project]", "chip=uPD70F3746x"},
                                 MessageKind::Plain,
                                 "Not Valid Korvex715xx Project File"},
                      Unloadable{"Damaged",
                                 {";Korvex715Car Project File V3!", "V850xx", "0", "7", "x"},
                                 MessageKind::Error,
                                 "Line 5: 'x' is not a valid integer value"},
                      Unloadable{"Missing", {}, MessageKind::Error, "Cannot open file \"/line3/line3.prj\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectCommands, AMovedObjectFileIsAskedForAndNoStopsTheLoadWithoutAFile) {
  Station other;
  const std::string earlier = ObjectFile(other.files, "earlier.bin");
  other.dialogs.openAnswer = {true, earlier, 1};
  korvex::Run(other.c.SpdBtnOpen.onClick);
  const std::vector<uint8_t> image(other.wb.images.images.MainFlash().begin(),
                                   other.wb.images.images.MainFlash().end());
  other.files.files[kProject] = SavedProject();
  other.dialogs.answer = false;
  other.dialogs.openRequests.clear();

  EXPECT_FALSE(other.wb.LoadProjectFile(kProject));
  EXPECT_EQ(other.dialogs.Texts(), (std::vector<std::string>{"目标数据文件未发现，重新定位？Y/N!"}));
  EXPECT_EQ(other.c.MCUNameEdit.text, "uPD70F3746x");
  EXPECT_EQ(other.wb.state.chipConfirmed, 1);
  EXPECT_TRUE(other.c.RadioBtnBLK.checked);
  EXPECT_EQ(other.c.SpinEditBlkSR.value, 2);
  EXPECT_EQ(other.c.SpinEditBlkED.value, 5);
  EXPECT_TRUE(other.dialogs.openRequests.empty());
  for (const std::string& line : other.wb.log.Lines())
    EXPECT_EQ(line.find("> Load Object File:"), std::string::npos);
  // The images stay, but the file loaded before is not this project's: nothing programs it
  // under the project's settings.
  EXPECT_TRUE(std::ranges::equal(other.wb.images.images.MainFlash(), image));
  EXPECT_EQ(other.wb.log.Lines().back(), "> 工程文件加载中止：未加载目标文件！");
  EXPECT_EQ(other.wb.state.fileLoaded, 0);
  other.dialogs.messages.clear();
  korvex::Run(other.c.SpdBtnAuto.onClick);
  EXPECT_EQ(other.dialogs.Texts(), (std::vector<std::string>{"请加载目标文件！"}));
}

TEST_F(ProjectCommands, TheObjectFileLoadsAsTheLoadCommandLoadsItOnTheProjectsChip) {
  // A binary goes where the M16C/R32C chip's flash starts, not where a V850's does.
  Choose("R5F64514xFD");
  const std::string object = ObjectFile(files, "r32c.bin");
  OpenAnswer(object);
  korvex::Run(c.SpdBtnOpen.onClick);
  ASSERT_EQ(wb.state.fileLoaded, 1);

  Station other;  // starts with the V850 family
  other.files.files[kProject] = ProjectFileLines(c, t);
  other.files.files[object] = {};
  ASSERT_TRUE(other.wb.LoadProjectFile(kProject));
  EXPECT_EQ(other.t.familyCode, kFamilyM16CR32C);
  EXPECT_TRUE(std::ranges::equal(other.wb.images.images.MainFlash(), wb.images.images.MainFlash()));
  EXPECT_EQ(other.wb.images.images.MainFlash()[0], 0xFF);
}

TEST_F(ProjectCommands, LoadingRestoresTheSetUpAndLoadsItsObjectFileReadyToProgram) {
  Station other;
  const std::string object = ObjectFile(other.files, "app.bin");
  const std::vector<std::string> project = SavedProject(object);
  other.files.files[kProject] = project;
  other.dialogs.openAnswer = {true, kProject, 1};

  korvex::Run(other.c.LoadProjectFile1.onClick);
  EXPECT_TRUE(other.dialogs.messages.empty());
  const std::vector<std::string>& log = other.wb.log.Lines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "> ------------ Load Project File------------- ");
  EXPECT_NE(std::find(log.begin(), log.end(), "> Load Object File:" + object), log.end());
  EXPECT_EQ(other.wb.state.fileLoaded, 1);
  EXPECT_EQ(other.c.FileInfoEdit.text, object);
  EXPECT_EQ(other.c.ProductEdit.text, "app.bin");
  EXPECT_EQ(other.c.DateEdit.text, "@1570889002");
  const auto image = other.wb.images.images.MainFlash();
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 5), (std::vector<uint8_t>{1, 2, 3, 4, 0xFF}));

  // What it restored is what was saved, and the commands take it as a loaded set-up.
  ASSERT_TRUE(other.wb.SaveProjectFile("/again.prj"));
  EXPECT_EQ(other.files.files["/again.prj"], project);
  other.dialogs.messages.clear();
  korvex::Run(other.c.SpdBtnProg.onClick);
  for (const std::string& text : other.dialogs.Texts()) {
    EXPECT_NE(text, "请加载目标文件！");
    EXPECT_NE(text, "请选择并确认芯片型号！");
  }
}

TEST_F(ProjectCommands, AMovedObjectFileCanBeFoundAgain) {
  Station other;
  other.files.files[kProject] = SavedProject("/old/place/app.bin");
  const std::string moved = ObjectFile(other.files, "moved.bin");
  other.dialogs.answer = true;
  other.dialogs.openAnswer = {true, moved, 1};

  EXPECT_TRUE(other.wb.LoadProjectFile(kProject));
  ASSERT_EQ(other.dialogs.openRequests.size(), 1u);
  EXPECT_EQ(other.dialogs.openRequests[0].filter, kOpenDialogFilter);
  EXPECT_EQ(other.dialogs.openRequests[0].defaultExt, "*.BIN");
  const std::vector<std::string>& log = other.wb.log.Lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "> Load Object File:" + moved), log.end());
  EXPECT_EQ(other.c.FileInfoEdit.text, moved);
  EXPECT_EQ(other.wb.state.fileLoaded, 1);

  // Yes, then cancel: nothing is loaded.
  Station third;
  third.files.files[kProject] = SavedProject("/old/place/app.bin");
  third.dialogs.answer = true;
  EXPECT_FALSE(third.wb.LoadProjectFile(kProject));
  EXPECT_EQ(third.wb.state.fileLoaded, 0);
  EXPECT_EQ(third.c.FileInfoEdit.text, "Please Load the Hex/Bin File..........");
}

}  // namespace
}  // namespace korvex
