// Writes records into a journal until it is killed, one character to the progress file after
// each commit: the test kills it mid-run and reopens the journal.
#include <QCoreApplication>
#include <cstdio>

#include "record_samples.h"
#include "records/station_journal.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: records_writer JOURNAL PROGRESS\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  std::string error;
  auto journal = korvex::StationJournal::Open(argv[1], error);
  if (!journal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::FILE* progress = std::fopen(argv[2], "w");
  if (!progress) return 1;
  for (int i = 0;; ++i) {
    korvex::ProductionRecord record = korvex::testing::SampleRecord("auto", i % 600);
    const korvex::RecordOutcome outcome = journal->Write(record);
    if (!outcome.ok) {
      std::fprintf(stderr, "%s\n", outcome.error.c_str());
      return 1;
    }
    std::fputc('.', progress);
    std::fflush(progress);
  }
}
