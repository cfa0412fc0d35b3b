#pragma once
// The terminal's or the system's request to end the program (SIGINT, SIGTERM, SIGHUP), brought
// to the event loop, so that the window closes by its ordinary route and writes its log.
#include <QObject>

class QSocketNotifier;

namespace korvex {

// "SIGINT", "SIGTERM" or "SIGHUP".
const char* QuitSignalName(int signalNumber);

class QuitSignals : public QObject {
  Q_OBJECT

 public:
  // One instance per program: it takes over the three signals until destroyed.
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;

 signals:
  void quitRequested(int signalNumber);

 private:
  void Drain();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace korvex
