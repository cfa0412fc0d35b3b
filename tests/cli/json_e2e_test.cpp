// korvex715car-cli --json against the simulator: every command's stream holds exactly the events
// and fields docs/cli-json.md lists, a field it does not list or a listed one missing fails.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>

#include "common/production_record.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kChip = "uPD70F3746x";

using Fields = std::set<std::string>;

// The fields the document lists under each "### " heading, by section ("Events", "Result fields
// by command") and by each name in backticks of the heading.
struct Schema {
  std::map<std::string, Fields> events, commands;
  std::vector<std::string> recordOrder;  // the production record's table, in order
};

Schema ReadSchema() {
  Schema schema;
  std::istringstream doc(ReadFile(std::string(KORVEX_SOURCE_DIR) + "/docs/cli-json.md"));
  std::map<std::string, Fields>* section = nullptr;
  std::vector<std::string> names;
  for (std::string line; std::getline(doc, line);) {
    if (line.starts_with("## ")) {
      section = line == "## Events" ? &schema.events : &schema.commands;
      names.clear();
    } else if (line.starts_with("### ")) {
      names.clear();
      for (size_t at = line.find('`'); at != std::string::npos; at = line.find('`', at + 1)) {
        const size_t end = line.find('`', at + 1);
        names.push_back(line.substr(at + 1, end - at - 1));
        at = end;
      }
      for (const std::string& name : names) (*section)[name];
    } else if (line.starts_with("| `") && section) {
      const std::string field = line.substr(3, line.find('`', 3) - 3);
      for (const std::string& name : names) (*section)[name].insert(field);
      if (names.size() > 0 && names.front() == "auto") schema.recordOrder.push_back(field);
    }
  }
  return schema;
}

bool IsDeviceOperation(const std::string& command) {
  for (const char* name :
       {"auto", "blank", "erase", "program", "verify", "read", "checksum", "info", "download", "write-option",
        "df-blank", "df-erase", "df-program", "df-verify", "df-read", "e2-erase", "e2-program", "e2-read"})
    if (command == name) return true;
  return false;
}

Fields Union(Fields a, const Fields& b) {
  a.insert(b.begin(), b.end());
  return a;
}

std::string Listed(const Fields& fields) {
  std::string text;
  for (const std::string& f : fields) text += " " + f;
  return text;
}

class JsonStreams : public ::testing::Test {
 protected:
  TempDir dir;
  Schema schema = ReadSchema();

  // The result fields the document gives the command.
  Fields ResultFields(const std::string& command, bool usageError) {
    Fields fields = schema.events.at("result");
    if (usageError) return fields;
    if (IsDeviceOperation(command)) fields = Union(fields, schema.commands.at("auto"));
    if (schema.commands.contains(command)) fields = Union(fields, schema.commands.at(command));
    return fields;
  }

  // Checks a whole stream against the document; the result event.
  QJsonObject Check(const RunResult& run, const std::string& command, bool usageError = false) {
    std::istringstream out(run.out);
    std::vector<QJsonObject> events;
    for (std::string line; std::getline(out, line);) {
      QJsonParseError error;
      const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
      EXPECT_TRUE(doc.isObject()) << command << ": not a JSON object: " << line;
      events.push_back(doc.object());
    }
    EXPECT_GE(events.size(), 2u) << command << run.out << run.err;
    if (events.size() < 2) return {};
    EXPECT_EQ(events.front().value("event").toString(), "version") << command;
    EXPECT_EQ(events.back().value("event").toString(), "result") << command;
    for (const QJsonObject& event : events) {
      const std::string type = event.value("event").toString().toStdString();
      EXPECT_TRUE(schema.events.contains(type)) << command << ": event '" << type << "' is not documented";
      if (!schema.events.contains(type)) continue;
      Fields expected = type == "result" ? ResultFields(command, usageError) : schema.events.at(type);
      if (type == "record") expected = Union(expected, schema.commands.at("auto"));
      if (command == "gang" && (type == "log" || type == "progress"))
        expected = Union(expected, schema.events.at("gang"));
      Fields found;
      for (const QString& key : event.keys()) found.insert(key.toStdString());
      EXPECT_EQ(found, expected) << command << " " << type << "\n  found:" << Listed(found)
                                 << "\n  documented:" << Listed(expected);
      if (type == "result") {
        EXPECT_EQ(&event, &events.back()) << command << ": one result, last";
      }
    }
    const QJsonObject& result = events.back();
    EXPECT_EQ(result.value("command").toString().toStdString(), command);
    EXPECT_EQ(result.value("exit_code").toInt(), run.exitCode) << command;
    EXPECT_EQ(result.value("ok").toBool(), run.exitCode == 0) << command;
    return result;
  }

  RunResult Cli(std::vector<std::string> args, std::vector<std::string> env = {"KORVEX_PORTS="}) {
    args.insert(args.begin(), kCli);
    return RunProgram(args, env, dir);
  }
};

TEST_F(JsonStreams, TheProductionRecordIsDocumentedInItsOrder) {
  std::vector<std::string> fields;
  for (const RecordField& f : kRecordFields) fields.emplace_back(f.name);
  EXPECT_EQ(schema.recordOrder, fields);
}

TEST_F(JsonStreams, EveryCommandWritesTheDocumentedEvents) {
  SimProcess sim(dir, {"--fill-random", "5"});
  ASSERT_TRUE(sim.Ready());
  const std::string app = (dir.Path() / "app.bin").string();
  std::ofstream(app, std::ios::binary) << std::string(65536, '\x5A');
  const std::string out = (dir.Path() / "out.bin").string();
  const std::vector<std::string> port = {"-p", sim.Link()};
  const auto device = [&](std::vector<std::string> args) {
    args.insert(args.end(), port.begin(), port.end());
    args.push_back("--json");
    return Cli(args);
  };

  // A chip that is not blank: the blank check fails, the automatic run erases it first.
  const QJsonObject blank = Check(device({"blank", "-c", kChip}), "blank");
  EXPECT_EQ(blank.value("exit_code").toInt(), 1);
  EXPECT_TRUE(blank.value("result").toString().contains(QString::fromUtf8("不为空")));
  EXPECT_EQ(blank.value("blank"), QJsonValue(false));

  const RunResult autoRun = device({"auto", "-c", kChip, "-f", app});
  const QJsonObject automatic = Check(autoRun, "auto");
  EXPECT_EQ(autoRun.exitCode, 0) << autoRun.err;
  EXPECT_EQ(automatic.value("main_crc32").toString().size(), 10);
  EXPECT_EQ(automatic.value("main_size").toInt(), 65536);
  EXPECT_EQ(automatic.value("device").toString(), "Korvex715Car");
  EXPECT_EQ(automatic.value("port").toString().toStdString(), sim.Link());
  EXPECT_NE(autoRun.out.find("{\"event\":\"progress\""), std::string::npos);
  EXPECT_NE(autoRun.out.find("{\"event\":\"log\""), std::string::npos);

  const QJsonObject loaded = Check(Cli({"load", app, "-c", kChip, "--json"}), "load");
  EXPECT_EQ(loaded.value("main_crc32"), automatic.value("main_crc32")) << "one file, one CRC";
  EXPECT_EQ(loaded.value("main_sum"), automatic.value("main_sum"));

  const QJsonObject checksum = Check(device({"checksum", "-c", kChip, "-f", app}), "checksum");
  EXPECT_EQ(checksum.value("main_crc32"), automatic.value("main_crc32")) << "the file's sums";
  EXPECT_TRUE(checksum.value("read_main_sum").toString().startsWith("0x")) << "and the chip's, each named";
  const QJsonObject info = Check(device({"info", "-c", kChip}), "info");
  EXPECT_EQ(info.value("exit_code").toInt(), 0);
  EXPECT_FALSE(info.value("chip_name").toString().isEmpty());
  EXPECT_FALSE(info.value("signature").toString().isEmpty());
  const QJsonObject read = Check(device({"read", out, "-c", kChip}), "read");
  EXPECT_EQ(read.value("output").toString().toStdString(), out);
  EXPECT_EQ(read.value("bytes").toInteger(), static_cast<qint64>(fs::file_size(out)));
  EXPECT_EQ(ReadFile(out).substr(0, 65536), ReadFile(app)) << "the chip holds the file";

  const QJsonObject connect = Check(device({"connect"}), "connect");
  EXPECT_EQ(connect.value("frame_mode").toString(), "extended");
  const QJsonObject doctor = Check(device({"doctor"}), "doctor");
  EXPECT_EQ(doctor.value("ports").toArray().first().toObject().value("checks").toArray().size(), 4);
  const QJsonObject ports = Check(Cli({"ports", "--json"}, {"KORVEX_PORTS=" + sim.Link()}), "ports");
  EXPECT_EQ(ports.value("ports").toVariant().toStringList(), QStringList{QString::fromStdString(sim.Link())});
  EXPECT_EQ(Check(Cli({"chips", "--json", kChip}), "chips").value("chips").toArray().size(), 1);
  Check(Cli({"convert", app, (dir.Path() / "app.hex").string(), "--json"}), "convert");
  Check(Cli({"settings", "-c", kChip, "--json"}), "settings");
  Check(Cli({"save-project", (dir.Path() / "a.prj").string(), "-c", kChip, "-f", app, "--json"}),
        "save-project");
  Check(Cli({"gang", "-p", sim.Link(), "checksum", "-c", kChip, "--json"}), "gang");

  // Usage errors, from the parser and from a check before the port.
  const QJsonObject usage = Check(Cli({"auto", "--json", "--bogus"}), "auto", true);
  EXPECT_EQ(usage.value("exit_code").toInt(), 2);
  EXPECT_EQ(usage.value("message").toString(), "unknown option '--bogus' (see --help)");
  EXPECT_EQ(Check(device({"auto", "-c", "nope"}), "auto").value("exit_code").toInt(), 2);

  // Quiet: the version and the result event alone.
  const RunResult quiet = device({"checksum", "-c", kChip, "-q"});
  Check(quiet, "checksum");
  EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 2) << quiet.out;
}

}  // namespace
}  // namespace korvex::e2e
