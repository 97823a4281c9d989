#pragma once
// SIGTERM and SIGINT, the way the daemon ends a hack, turned into a readable file descriptor
// that the frame loop polls beside the X connection: the handler only writes one byte.
namespace savers::x11 {

class StopSignals {
 public:
  // Installs the handlers; one instance per process.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Readable once a signal has come.
  int fd() const { return readEnd_; }
  bool requested() const;

 private:
  int readEnd_ = -1;
};

}  // namespace savers::x11
