// The device link's reports in the window's controls: the start captions, the port list, the
// bar, the device panel and the log, as the operator sees them.
#include <string>
#include <vector>

#include "codec/codec.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

using Strings = std::vector<std::string>;

class LinkControlsStory : public WorkbenchFixture {
 protected:
  void SetUp() override {}

  fakes::Bytes ProbeReply(const std::string& name, uint8_t versionChar) {
    fakes::Bytes raw(88, 0);
    raw[0] = kIdentificationReply;
    raw[kReplyVersionCharAt] = versionChar;
    std::copy(name.begin(), name.end(), raw.begin() + 24);
    fakes::Bytes wire(kBufferSize);
    wire.resize(KorvexEnCodeTxBuffer(raw.data(), wire.data(), static_cast<uint16_t>(raw.size())));
    return wire;
  }
};

TEST_F(LinkControlsStory, StartCaptions) {
  EXPECT_EQ(c.ComboBoxCOM.text, "请选择通讯口......");
  EXPECT_TRUE(c.ComboBoxCOM.sorted);
  EXPECT_EQ(c.InfoPanel.caption, "Device = ??????");
  EXPECT_EQ(c.BtnFresh.caption, "刷新设备");
  EXPECT_EQ(c.BitBtnFindDev.caption, "连接设备");
  EXPECT_FALSE(c.Timer1Enabled);
}

TEST_F(LinkControlsStory, ThePortListFollowsRefreshChoiceAndLoss) {
  scanner.ports = {"B", "A", "C"};
  line.present = {"A", "B", "C"};
  korvex::Run(c.BtnFresh.onClick);
  EXPECT_EQ(c.ComboBoxCOM.items, (Strings{"A", "B", "C"}));
  EXPECT_EQ(c.ComboBoxCOM.itemIndex, 2);
  EXPECT_EQ(c.ComboBoxCOM.text, "C");

  SetItemIndex(c.ComboBoxCOM, 0);
  EXPECT_EQ(wb.link.PortName(), "A") << "the operator's choice reaches the link";
  korvex::Run(c.BitBtnFindDev.onClick);
  EXPECT_EQ(line.opened, Strings{"A"});
  line.Deliver(ProbeReply("Korvex715CAR", '3'));
  EXPECT_EQ(c.InfoPanel.caption, "Korvex715CAR");

  line.Drop();
  EXPECT_EQ(c.ComboBoxCOM.items, (Strings{"B", "C"}));
  EXPECT_EQ(c.ComboBoxCOM.itemIndex, -1);
}

TEST_F(LinkControlsStory, TheBarAndTheTimerFollowTheOperation) {
  wb.link.StartOperation(300);
  EXPECT_TRUE(c.Timer1Enabled);
  EXPECT_EQ(c.ProgBarX.progress, 2);
  EXPECT_EQ(c.ProgBarX.maxValue, 300);
  EXPECT_EQ(c.ProgBarX.foreColor, BarColor::Blue);
  wb.link.SetProgress(40);
  EXPECT_EQ(c.ProgBarX.progress, 40);
  wb.link.EndOperation(true);
  EXPECT_EQ(c.ProgBarX.progress, 300);
  EXPECT_EQ(c.ProgBarX.foreColor, BarColor::Red);
  wb.link.StartOperation(100);
  EXPECT_EQ(c.ProgBarX.foreColor, BarColor::Blue) << "a new operation is blue again";
  wb.link.EndOperation(false);
  EXPECT_EQ(c.ProgBarX.foreColor, BarColor::Blue);
  EXPECT_TRUE(c.Timer1Enabled) << "never stopped again";
}

TEST_F(LinkControlsStory, LogLinesKeepTheirSeverity) {
  wb.link.StartOperation(100);
  wb.link.FailOperation(0x2A);
  for (int t = 0; t < 2; ++t) wb.link.Timer1Timer();
  wb.link.StartOperation(100);
  for (int t = 0; t < kWatchdogTicks; ++t) wb.link.Timer1Timer();
  EXPECT_EQ(wb.log.Lines(), (Strings{"> 2019-10-12 14:03:22 数据包错误！", "> 操作超时！"}));
  EXPECT_EQ(wb.log.Severities(), (std::vector<LogSeverity>{LogSeverity::Failure, LogSeverity::Failure}));
  wb.link.LogLine("abc");
  EXPECT_EQ(wb.log.Severities().back(), LogSeverity::Plain);
}

}  // namespace
}  // namespace korvex
