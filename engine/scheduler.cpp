/*
 * Runs coroutines in steps and fires delayed calls by operation name. A started sequence goes
 * through start and launch into resume, runs to its first wait and leaves that wait in its
 * promise; later steps ask ready and resume what is due. Stopping or cancelling only sets a flag,
 * and dropDead frees the entries once nothing is running. While stepping_ is set, new entries go
 * to staged_ and stagedDelayed_, so the lists being walked do not grow. current_ is the innermost
 * sequence running, which startChild takes as the parent.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

Scheduler::~Scheduler() {
  // A coroutine handle does not own its frame, so frames still held here must be destroyed by
  // hand.
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r->coroutine) r->coroutine.destroy();
}

std::uint64_t Scheduler::launch(Handle<Component> owner, std::string name,
                                Sequence::Handle coroutine, std::uint64_t parent) {
  auto entry = std::make_unique<Running>();
  entry->id = nextId_++;
  entry->parent = parent;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->coroutine = coroutine;
  Running& r = *entry;
  // Staged first, so that a child started while this one runs its first steps can see it live.
  staged_.push_back(std::move(entry));
  resume(r);
  if (!stepping_) {
    // Outside a step, staged entries join at once.
    for (auto& s : staged_) running_.push_back(std::move(s));
    staged_.clear();
    std::erase_if(running_, [](const auto& e) { return !e; });
  }
  return r.id;
}

SequenceHandle Scheduler::start(Component& owner, Sequence sequence, std::string_view name) {
  Sequence::Handle h = sequence.release();
  if (!h) return {};
  return {launch(Handle<Component>(&owner), std::string(name), h)};
}

void Scheduler::startChild(Sequence::Handle child) {
  Running* parent = current_;
  if (!parent) {
    Log::error("a sequence was awaited outside a running sequence; it was dropped");
    child.destroy();
    return;
  }
  // The parent waits before the child's first steps run, so a child that ends at once
  // resumes it straight away.
  parent->coroutine.promise().wait = {SequenceWait::Child, 0, {}, nextId_};
  launch(parent->owner, parent->name, child, parent->id);
}

void Scheduler::resume(Running& r) {
  ++activity_;
  Running* outer = current_;
  current_ = &r;
  r.coroutine.promise().wait = {};
  r.coroutine.resume();
  r.suspendedInFrame = Engine::exists() ? Engine::current().time().frameCount : 0;
  // Restored rather than set to null, since a resume can be nested inside another sequence's step.
  current_ = outer;
  if (!r.coroutine.done()) return;
  // The body has ended, but its frame stays suspended at the final point until dropDead destroys
  // it.
  r.stopped = true;
  // A parent awaiting this sequence goes on in the same step. Not when it is the one on the
  // call stack: then the child ended during its first steps and the parent simply goes on.
  if (Running* p = find(r.parent); p && p != current_ && !p->stopped && p->owner &&
                                   p->coroutine.promise().wait.kind == SequenceWait::Child &&
                                   p->coroutine.promise().wait.child == r.id)
    resume(*p);
}

Scheduler::Running* Scheduler::find(std::uint64_t id) const {
  if (id == 0) return nullptr;
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r && r->id == id) return r.get();
  return nullptr;
}

bool Scheduler::isLive(std::uint64_t id) const {
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r && r->id == id && !r->stopped) return true;
  return false;
}

void Scheduler::stop(SequenceHandle handle) {
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r && r->id == handle.id) r->stopped = true;
}

void Scheduler::stop(const Component& owner, std::string_view name) {
  // A child carries its parent's owner and name, so stopping by name marks both.
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r && r->owner.id() == owner.id() && r->name == name) r->stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list)
      if (r && r->owner.id() == owner.id()) r->stopped = true;
}

bool Scheduler::isRunning(SequenceHandle handle) const { return isLive(handle.id); }

double Scheduler::secondsUntilNextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list) {
      if (!r || r->stopped || !r->owner) continue;
      const SequenceWait& w = r->coroutine.promise().wait;
      if (w.kind == SequenceWait::Child) continue;  // its child is in the list itself
      const bool timed = w.kind == SequenceWait::GameSeconds || w.kind == SequenceWait::RealSeconds;
      next = std::min(next, timed ? std::max(0.0, w.remaining) : 0.0);
    }
  for (auto* list : {&delayed_, &stagedDelayed_})
    for (const Delayed& d : *list)
      if (!d.cancelled && d.owner) next = std::min(next, std::max(0.0, d.remaining));
  return next;
}

int Scheduler::runningCount() const {
  int n = 0;
  for (auto* list : {&running_, &staged_})
    for (auto& r : *list) n += r && !r->stopped && r->owner;
  return n;
}

// Counts timed waits down as it checks them, although it is const, so it must be asked once per
// entry and frame.
bool Scheduler::ready(Running& r, const TimeState& time) const {
  SequenceWait& w = r.coroutine.promise().wait;
  const bool sameFrame = r.suspendedInFrame >= time.frameCount;
  switch (w.kind) {
    case SequenceWait::None:
    case SequenceWait::NextFrame:
      return !sameFrame;
    case SequenceWait::GameSeconds:
      if (!sameFrame) w.remaining -= time.deltaTime;
      // Example: a wait of 0.05 s with frames of 0.02 s goes 0.03, 0.01, -0.01 and resumes in the
      // third frame after it began; 1e-7 absorbs rounding.
      return !sameFrame && w.remaining <= 1e-7;
    case SequenceWait::RealSeconds:
      if (!sameFrame) w.remaining -= time.unscaledDeltaTime;
      return !sameFrame && w.remaining <= 1e-7;
    case SequenceWait::EndOfFrame:
      return false;
    case SequenceWait::Condition:
      return !sameFrame && (!w.done || w.done());
    case SequenceWait::Child:
      // No frame check here: a child that was stopped or has ended in this same frame lets the
      // parent go on.
      return !isLive(w.child);
  }
  return false;
}

void Scheduler::step(const TimeState& time) {
  stepping_ = true;
  for (size_t i = 0; i < running_.size(); ++i) {
    Running& r = *running_[i];
    if (r.stopped || !r.owner) continue;
    if (ready(r, time)) resume(r);
  }

  // Sequences go first, so a delayed call they cancel in this step does not fire. invoke stages
  // new calls meanwhile, which keeps d valid.
  for (auto& d : delayed_) {
    if (d.cancelled || !d.owner) continue;
    d.remaining -= time.deltaTime;
    if (d.remaining > 1e-7) continue;
    if (d.interval < 0) {
      // Marked before the call, so isInvoking no longer counts a one-time call inside its own
      // operation.
      d.cancelled = true;
    } else {
      // Adding to the remainder keeps the rhythm: with an interval of 0.5 and 0.2 s of overshoot,
      // -0.2 becomes 0.3. At least 1e-4 is added, and an entry fires at most once a step.
      d.remaining += std::max(d.interval, 1e-4);
    }
    ++activity_;
    d.owner->callOperation(d.operation);
  }
  stepping_ = false;

  // Joined only after both loops, so what was started during this step is not checked again by it.
  for (auto& s : staged_) running_.push_back(std::move(s));
  staged_.clear();
  for (auto& d : stagedDelayed_) delayed_.push_back(std::move(d));
  stagedDelayed_.clear();
  dropDead();
}

void Scheduler::stepEndOfFrame() {
  stepping_ = true;
  for (size_t i = 0; i < running_.size(); ++i) {
    Running& r = *running_[i];
    if (r.stopped || !r.owner) continue;
    if (r.coroutine.promise().wait.kind == SequenceWait::EndOfFrame) resume(r);
  }
  stepping_ = false;
  for (auto& s : staged_) running_.push_back(std::move(s));
  staged_.clear();
  dropDead();
}

void Scheduler::dropDead() {
  if (stepping_ || current_) return;  // never free a frame that is on the call stack
  std::erase_if(running_, [](std::unique_ptr<Running>& r) {
    if (!r->stopped && r->owner) return false;
    r->coroutine.destroy();
    return true;
  });
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled || !d.owner; });
}

void Scheduler::invoke(Component& owner, std::string_view operation, double delay,
                       double interval) {
  Delayed d{Handle<Component>(&owner), std::string(operation), delay, interval};
  (stepping_ ? stagedDelayed_ : delayed_).push_back(std::move(d));
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view operation) {
  // Flagged, not erased, because step may be walking delayed_ when an operation cancels.
  for (auto* list : {&delayed_, &stagedDelayed_})
    for (auto& d : *list)
      if (d.owner.id() == owner.id() && (operation.empty() || d.operation == operation))
        d.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view operation) const {
  for (auto* list : {&delayed_, &stagedDelayed_})
    for (auto& d : *list)
      if (!d.cancelled && d.owner.id() == owner.id() &&
          (operation.empty() || d.operation == operation))
        return true;
  return false;
}

// ---- Sequence --------------------------------------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
  // Returning from here takes the coroutine to its final suspend point, so resume sees it as done
  // and a waiting parent goes on as after a normal end.
  Log::error("a sequence threw an exception; it was stopped");
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  // Empty after release(), so this frees only a sequence that was never handed over.
  if (handle_) handle_.destroy();
}

void Sequence::await_suspend(std::coroutine_handle<promise_type>) {
  // release() keeps the Sequence object from destroying a frame the scheduler now owns. The parent
  // is found through current_, not through the argument.
  Engine::current().scheduler().startChild(release());
}

}  // namespace eng
