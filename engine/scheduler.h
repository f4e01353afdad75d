#pragma once
// Runs the sequences and delayed calls of every component. Each entry is bound to its owner's
// handle and is dropped, never run, once the owner is gone. Entries added while the scheduler
// is stepping are staged and join after the step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/sequence.h"

namespace eng {

class Component;
struct TimeState;

class Scheduler {
 public:
  ~Scheduler();

  SequenceHandle start(Component& owner, Sequence sequence, std::string_view name);
  void stop(SequenceHandle handle);
  void stop(const Component& owner, std::string_view name);
  void stopAll(const Component& owner);
  bool isRunning(SequenceHandle handle) const;
  /// Seconds until the next sequence step or delayed call is due: 0 for one that waits for the
  /// next frame, the end of the frame or a condition; infinity when nothing waits.
  double secondsUntilNextDue() const;
  /// Counts every sequence step and delayed call run so far: unchanged means they changed
  /// nothing since.
  std::uint64_t activity() const { return activity_; }
  int runningCount() const;

  void invoke(Component& owner, std::string_view operation, double delay, double interval);
  void cancelInvoke(const Component& owner, std::string_view operation);  ///< empty: all
  bool isInvoking(const Component& owner, std::string_view operation) const;

  /// Resumes what waits for time, frames or conditions, and fires delayed calls that are due.
  void step(const TimeState& time);
  /// Resumes what waits for the end of the frame.
  void stepEndOfFrame();
  /// Frees sequences whose owners are gone.
  void dropDead();

  /// Used by `co_await child` inside a running sequence.
  void startChild(Sequence::Handle child);

 private:
  struct Running {
    std::uint64_t id;
    Handle<Component> owner;
    std::string name;
    Sequence::Handle coroutine;
    long suspendedInFrame = 0;  ///< waits start counting in the frame after this one
    std::uint64_t parent = 0;   ///< the sequence awaiting this one as its child
    bool stopped = false;
  };
  struct Delayed {
    Handle<Component> owner;
    std::string operation;
    double remaining;
    double interval;  ///< < 0: once
    bool cancelled = false;
  };

  std::uint64_t launch(Handle<Component> owner, std::string name, Sequence::Handle coroutine,
                       std::uint64_t parent = 0);
  bool ready(Running& r, const TimeState& time) const;
  void resume(Running& r);
  bool isLive(std::uint64_t id) const;
  Running* find(std::uint64_t id) const;

  // Entries are boxed so that a sequence started from inside a running one cannot move it.
  std::vector<std::unique_ptr<Running>> running_;
  std::vector<std::unique_ptr<Running>> staged_;
  std::vector<Delayed> delayed_;
  std::vector<Delayed> stagedDelayed_;
  std::uint64_t nextId_ = 1;
  std::uint64_t activity_ = 0;
  bool stepping_ = false;
  Running* current_ = nullptr;
};

}  // namespace eng
