#include "engine/routine.h"
#include "engine/log.h"

namespace kiru {

void RoutineScheduler::start(Component* owner, const std::string& name, Routine r, double now, uint64_t frame) {
    if (!r.valid()) return;
    entries_.push_back(Entry{owner, name, std::move(r)});
    step(entries_.back(), now, frame);
    sweep();
}

void RoutineScheduler::step(Entry& e, double now, uint64_t frame) {
    if (e.stopped || e.routine.done()) return;
    e.running = true;
    ++depth_;
    e.routine.handle().resume();
    --depth_;
    e.running = false;
    auto& p = e.routine.handle().promise();
    if (p.error) {
        try { std::rethrow_exception(p.error); }
        catch (const std::exception& ex) { Log::write("routine " + e.name + " failed", ex.what()); }
        catch (...) { Log::write("routine " + e.name + " failed", "unknown error"); }
        e.stopped = true;
        return;
    }
    if (e.routine.done()) { e.stopped = true; return; }
    e.startFrame = frame;
    if (p.kind == WaitKind::Seconds) e.wakeAt = now + p.seconds;
}

void RoutineScheduler::stop(Component* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name) e.stopped = true;
    sweep();
}

void RoutineScheduler::stopAll(Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
    sweep();
}

void RoutineScheduler::sweep() {
    // Stopping from inside a routine only marks it: its frame is on the stack, and the
    // pass that resumed it still walks the list. The outermost caller removes it.
    if (depth_ > 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->stopped ? entries_.erase(it) : std::next(it);
}

void RoutineScheduler::resume(bool endOfFrame, double now, uint64_t frame) {
    // Routines started during this pass wait for the next one: remember where the list ended.
    if (entries_.empty()) return;
    auto last = std::prev(entries_.end());
    ++depth_;
    for (auto it = entries_.begin();; ++it) {
        Entry& e = *it;
        if (!e.stopped && !e.routine.done()) {
            auto& p = e.routine.handle().promise();
            bool ready = false;
            switch (p.kind) {
                case WaitKind::Seconds: ready = frame > e.startFrame && now + 1e-9 >= e.wakeAt && !endOfFrame; break;
                case WaitKind::NextFrame: ready = frame > e.startFrame && !endOfFrame; break;
                case WaitKind::Until: ready = frame > e.startFrame && !endOfFrame && (!p.until || p.until()); break;
                case WaitKind::EndOfFrame: ready = endOfFrame; break;
                case WaitKind::None: ready = !endOfFrame; break;
            }
            if (ready) { p.kind = WaitKind::None; step(e, now, frame); }
        }
        if (it == last) break;
    }
    --depth_;
    sweep();
}

void RoutineScheduler::resumeFrame(double now, uint64_t frame) { resume(false, now, frame); }
void RoutineScheduler::resumeEndOfFrame(double now, uint64_t frame) { resume(true, now, frame); }

size_t RoutineScheduler::count(const Component* owner, const std::string& name) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name && !e.stopped && !e.routine.done()) ++n;
    return n;
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) e.stopped = true;
    sweep();
}

}
