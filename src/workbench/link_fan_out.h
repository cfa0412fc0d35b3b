#pragma once
// The link reports to one listener; this one hands each report to several, in their order.
#include <initializer_list>
#include <vector>

#include "device_link/link_events.h"

namespace korvex {

class LinkFanOut : public LinkListener {
 public:
  LinkFanOut(std::initializer_list<LinkListener*> listeners) : listeners_(listeners) {}
  // One more, after the others (a front end's own watcher of the frames).
  void Add(LinkListener* listener) { listeners_.push_back(listener); }

  void ProgressChanged(const LinkProgress& progress) override {
    for (LinkListener* l : listeners_) l->ProgressChanged(progress);
  }
  void Log(const std::string& line, LogSeverity severity) override {
    for (LinkListener* l : listeners_) l->Log(line, severity);
  }
  void PortsChanged(const PortList& ports) override {
    for (LinkListener* l : listeners_) l->PortsChanged(ports);
  }
  void ProbeSent() override {
    for (LinkListener* l : listeners_) l->ProbeSent();
  }
  void Connected(const std::string& deviceName, bool extendedFrameMode) override {
    for (LinkListener* l : listeners_) l->Connected(deviceName, extendedFrameMode);
  }
  void Disconnected(const std::string& deviceName, bool extendedFrameMode, DisconnectReason reason) override {
    for (LinkListener* l : listeners_) l->Disconnected(deviceName, extendedFrameMode, reason);
  }
  void OperationEnded(const OperationResult& result) override {
    for (LinkListener* l : listeners_) l->OperationEnded(result);
  }
  void FrameSent(std::span<const uint8_t> frame) override {
    for (LinkListener* l : listeners_) l->FrameSent(frame);
  }
  void ReplyDecoded(std::span<const uint8_t> reply) override {
    for (LinkListener* l : listeners_) l->ReplyDecoded(reply);
  }

 private:
  std::vector<LinkListener*> listeners_;
};

}  // namespace korvex
