/*
 * Runs the engine's tick: update walks three linked lists of per-frame callbacks, then the timers
 * of each target, and last the functions queued by other threads. Callbacks may schedule and
 * unschedule during the walk, so nothing it stands on is freed under it: update entries are only
 * marked, a running timer is retained, and the current target's timer set stays until its loop is
 * over. Two hash tables lead from a target's address to its update entry and its timer set.
 */
#include "quillon/base/QLScheduler.h"

#include <new>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

// --- Timer ---

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay) {
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = _delay > 0.0f;
    _repeat = repeat;
    _runForever = _repeat == QL_REPEAT_FOREVER;
    _timesExecuted = 0;
}

// The first call only starts the clock; its dt is not counted. Later calls spend the elapsed time
// in whole intervals and carry the rest over: with interval 0.25 and elapsed 0.625 the timer fires
// twice, passing 0.25 each time, and keeps 0.125.
void Timer::update(float dt) {
    if (_elapsed == -1.0f) {
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }
    _elapsed += dt;

    // The delay takes the place of the first interval. With delay 1, interval 0.25 and elapsed
    // 1.5, trigger(1) leaves 0.5, which the loop below spends on two more calls in the same
    // update.
    if (_useDelay) {
        if (_elapsed < _delay) return;
        trigger(_delay);
        _elapsed = _elapsed - _delay;
        _timesExecuted += 1;
        _useDelay = false;
        // Counted after the call, so repeat is the number of calls beyond the first: 0 fires once,
        // 2 fires three times.
        if (!_runForever && _timesExecuted > _repeat) {
            cancel();
            return;
        }
        if (_removed) return;
    }

    // With interval 0 the whole elapsed time is one step, so the loop runs once. If that time is 0
    // too, the test for elapsed <= 0 below is what ends the loop.
    const float step = _interval > 0.0f ? _interval : _elapsed;
    while (_elapsed >= step) {
        trigger(step);
        _elapsed -= step;
        _timesExecuted += 1;
        if (!_runForever && _timesExecuted > _repeat) {
            cancel();
            break;
        }
        if (_removed || _elapsed <= 0.0f) break;
    }
}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                                           unsigned int repeat, float delay) {
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetSelector::trigger(float dt) {
    if (_target && _selector) (_target->*_selector)(dt);
}

void TimerTargetSelector::cancel() { _scheduler->unschedule(_selector, _target); }

// --- Scheduler: construction ---

Scheduler::Scheduler() { _functionsToPerform.reserve(30); }

Scheduler::~Scheduler() { unscheduleAll(); }

// --- Per-frame updates ---

void Scheduler::appendIn(UpdateList& list, const std::function<void(float)>& callback, void* target, bool paused) {
    auto* entry = new UpdateEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = 0;
    entry->paused = paused;
    // Append at the tail.
    if (list.head == nullptr) {
        list.head = entry;
        entry->prev = entry;  // the head's prev points at the tail
    } else {
        UpdateEntry* tail = list.head->prev;
        tail->next = entry;
        entry->prev = tail;
        list.head->prev = entry;
    }
    _hashForUpdates[target] = HashUpdateEntry{&list, entry, target};
}

void Scheduler::priorityIn(UpdateList& list, const std::function<void(float)>& callback, void* target, int priority,
                           bool paused) {
    auto* entry = new UpdateEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    if (list.head == nullptr) {
        list.head = entry;
        entry->prev = entry;
    } else {
        UpdateEntry* before = nullptr;
        for (UpdateEntry* it = list.head; it; it = it->next) {
            // Strictly less, so equal priorities keep the order in which they were scheduled:
            // adding 3 to 1, 3, 5 puts it between the old 3 and the 5.
            if (priority < it->priority) {
                before = it;
                break;
            }
        }
        if (before == nullptr) {
            UpdateEntry* tail = list.head->prev;
            tail->next = entry;
            entry->prev = tail;
            list.head->prev = entry;
        } else if (before == list.head) {
            entry->prev = list.head->prev;
            entry->next = list.head;
            list.head->prev = entry;
            list.head = entry;
        } else {
            entry->prev = before->prev;
            entry->next = before;
            before->prev->next = entry;
            before->prev = entry;
        }
    }
    _hashForUpdates[target] = HashUpdateEntry{&list, entry, target};
}

void Scheduler::unlink(UpdateList& list, UpdateEntry* entry) {
    QLASSERT(entry->prev != nullptr, "the entry is not in its list");
    if (entry == list.head) {
        list.head = entry->next;
        // The new head must inherit the link to the tail. Of two entries, the one that stays ends
        // up with prev pointing at itself.
        if (list.head) list.head->prev = entry->prev;
    } else {
        entry->prev->next = entry->next;
        if (entry->next) {
            entry->next->prev = entry->prev;
        } else {
            list.head->prev = entry->prev;  // it was the tail
        }
    }
    entry->prev = entry->next = nullptr;
}

// A target has at most one per-frame callback. Scheduling it again with the same priority only
// sets the pause state and cancels a pending removal; the callback stored first stays and the new
// one is dropped.
void Scheduler::schedulePerFrame(const std::function<void(float)>& callback, void* target, int priority,
                                 bool paused) {
    auto found = _hashForUpdates.find(target);
    if (found != _hashForUpdates.end()) {
        UpdateEntry* entry = found->second.entry;
        if (entry->priority == priority) {
            entry->markedForDeletion = false;
            entry->paused = paused;
            return;
        }
        // A move to another place frees the old entry, which the running tick may still stand on,
        // so the old priority is kept.
        if (_updateHashLocked) {
            log("warning: you CANNOT change update priority in scheduled function");
            entry->markedForDeletion = false;
            entry->paused = paused;
            return;
        }
        unscheduleUpdate(target);
    }
    if (priority == 0) {
        appendIn(_updates0List, callback, target, paused);
    } else if (priority < 0) {
        priorityIn(_updatesNegList, callback, target, priority, paused);
    } else {
        priorityIn(_updatesPosList, callback, target, priority, paused);
    }
}

void Scheduler::removeUpdateFromHash(UpdateEntry* entry) {
    auto found = _hashForUpdates.find(entry->target);
    if (found == _hashForUpdates.end()) return;
    unlink(*found->second.list, found->second.entry);
    delete found->second.entry;
    _hashForUpdates.erase(found);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (target == nullptr) return;
    auto found = _hashForUpdates.find(target);
    if (found == _hashForUpdates.end()) return;
    // During a tick the entry is only marked, because update may be running it or have saved it as
    // next. The mark also stops a callback whose turn is still to come.
    if (_updateHashLocked) {
        found->second.entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(found->second.entry);
    }
}

// --- Timers ---

Scheduler::TimerSet* Scheduler::findTimerSet(const void* target) {
    auto found = _hashForTimers.find(target);
    return found == _hashForTimers.end() ? nullptr : &*found->second;
}

void Scheduler::markRemoved(Timer* timer) { timer->_removed = true; }

void Scheduler::removeTimerSet(TimerSets::iterator set) {
    qlArrayFree(set->timers);
    _hashForTimers.erase(set->target);
    _timerSets.erase(set);
}

// Finds or makes the target's timer set, then looks for the selector in it. If it is already
// there, only the interval changes; repeat, delay, elapsed time and the calls made so far stay as
// they were.
void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    QLASSERT(target, "Argument target must be non-nullptr");
    TimerSet* set = findTimerSet(target);
    if (set == nullptr) {
        _timerSets.push_back(TimerSet{});
        auto it = std::prev(_timerSets.end());
        it->target = target;
        it->paused = paused;
        // A std::list keeps iterators and addresses valid while other sets come and go; this table
        // and _currentTarget rely on that.
        _hashForTimers[target] = it;
        set = &*it;
    } else {
        QLASSERT(set->paused == paused, "element's paused should be paused.");
    }

    if (set->timers == nullptr) {
        set->timers = qlArrayNew(10);
    } else {
        for (ssize_t i = 0; i < set->timers->num; ++i) {
            auto* timer = dynamic_cast<TimerTargetSelector*>(set->timers->arr[i]);
            if (timer && selector == timer->getSelector()) {
                log("QLScheduler#scheduleSelector. Selector already scheduled. Updating interval from: %.4f to %.4f",
                    timer->getInterval(), interval);
                timer->setInterval(interval);
                return;
            }
        }
        qlArrayEnsureExtraCapacity(set->timers, 1);
    }

    auto* timer = new (std::nothrow) TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    qlArrayAppendObject(set->timers, timer);
    // The timer was born with one reference and the array holds its own. Dropping this one lets
    // removal from the array destroy the timer.
    timer->release();
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, QL_REPEAT_FOREVER, 0.0f, paused);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    auto found = _hashForTimers.find(target);
    if (found == _hashForTimers.end() || found->second->timers == nullptr) return false;
    const qlArray* timers = found->second->timers;
    for (ssize_t i = 0; i < timers->num; ++i) {
        auto* timer = dynamic_cast<TimerTargetSelector*>(timers->arr[i]);
        if (timer && timer->getSelector() == selector) return true;
    }
    return false;
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (target == nullptr || selector == nullptr) return;
    auto found = _hashForTimers.find(target);
    if (found == _hashForTimers.end()) return;
    TimerSet& set = *found->second;
    if (set.timers == nullptr) return;

    for (ssize_t i = 0; i < set.timers->num; ++i) {
        auto* timer = dynamic_cast<TimerTargetSelector*>(set.timers->arr[i]);
        if (timer == nullptr || timer->getSelector() != selector) continue;

        if (timer == set.currentTimer && !set.currentTimerSalvaged) {
            set.currentTimer->retain();  // it is running: keep it alive until its update returns
            set.currentTimerSalvaged = true;
        }
        markRemoved(timer);
        qlArrayRemoveObjectAtIndex(set.timers, i, true);
        // The index of a running loop follows the shift. If B of A, B, C removes itself at index
        // 1, the index drops to 0 and the loop's increment lands on C, now at 1.
        if (set.timerIndex >= i) set.timerIndex--;

        if (set.timers->num == 0) {
            // update still uses the current target's set, so it is only flagged here and removed
            // after that target's loop.
            if (_currentTarget == &set) {
                _currentTargetSalvaged = true;
            } else {
                removeTimerSet(found->second);
            }
        }
        return;
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (target == nullptr) return;
    auto found = _hashForTimers.find(target);
    if (found != _hashForTimers.end()) {
        TimerSet& set = *found->second;
        if (set.timers) {
            // A current timer no longer in the array was already retained when it was taken out;
            // update releases it just once.
            if (set.currentTimer && qlArrayContainsObject(set.timers, set.currentTimer) &&
                !set.currentTimerSalvaged) {
                set.currentTimer->retain();
                set.currentTimerSalvaged = true;
            }
            for (ssize_t i = 0; i < set.timers->num; ++i) markRemoved(static_cast<Timer*>(set.timers->arr[i]));
            qlArrayRemoveAllObjects(set.timers);
        }
        if (_currentTarget == &set) {
            _currentTargetSalvaged = true;
        } else {
            removeTimerSet(found->second);
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_SYSTEM); }

// Timers have no priority, so they all go whatever minPriority is; only per-frame updates are
// filtered. With minPriority 5 the negative and zero lists stay, and updates from 5 upwards go.
void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    for (auto it = _timerSets.begin(); it != _timerSets.end();) {
        auto next = std::next(it);
        unscheduleAllForTarget(it->target);
        it = next;
    }
    if (minPriority < 0) {
        for (UpdateEntry* entry = _updatesNegList.head; entry;) {
            UpdateEntry* next = entry->next;
            if (entry->priority >= minPriority) unscheduleUpdate(entry->target);
            entry = next;
        }
    }
    if (minPriority <= 0) {
        for (UpdateEntry* entry = _updates0List.head; entry;) {
            UpdateEntry* next = entry->next;
            unscheduleUpdate(entry->target);
            entry = next;
        }
    }
    for (UpdateEntry* entry = _updatesPosList.head; entry;) {
        UpdateEntry* next = entry->next;
        if (entry->priority >= minPriority) unscheduleUpdate(entry->target);
        entry = next;
    }
}

// --- Pausing ---

void Scheduler::pauseTarget(void* target) {
    QLASSERT(target != nullptr, "target can't be nullptr!");
    if (TimerSet* set = findTimerSet(target)) set->paused = true;
    auto found = _hashForUpdates.find(target);
    if (found != _hashForUpdates.end()) {
        QLASSERT(found->second.entry != nullptr, "elementUpdate's entry can't be nullptr!");
        found->second.entry->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    QLASSERT(target != nullptr, "target can't be nullptr!");
    if (TimerSet* set = findTimerSet(target)) set->paused = false;
    auto found = _hashForUpdates.find(target);
    if (found != _hashForUpdates.end()) {
        QLASSERT(found->second.entry != nullptr, "elementUpdate's entry can't be nullptr!");
        found->second.entry->paused = false;
    }
}

// --- Functions from other threads ---

void Scheduler::performFunctionInEngineThread(const std::function<void()>& function) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(function);
    // Set under the same lock as the push, so update cannot clear the flag between the two and
    // leave a function waiting unnoticed.
    _functionsPending.store(true, std::memory_order_release);
}

size_t Scheduler::pendingFunctionCount() {
    std::lock_guard<std::mutex> lock(_performMutex);
    return _functionsToPerform.size();
}

// --- One tick ---

void Scheduler::update(float dt) {
    _updateHashLocked = true;
    if (_timeScale != 1.0f) dt *= _timeScale;

    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            UpdateEntry* next = entry->next;  // read before the call: the callback may add entries
            if (!entry->paused && !entry->markedForDeletion) entry->callback(dt);
            entry = next;
        }
    }

    for (auto it = _timerSets.begin(); it != _timerSets.end();) {
        _currentTarget = &*it;
        _currentTargetSalvaged = false;
        // Read once per set: a target paused by its own timer still has its remaining timers
        // updated in this tick.
        if (!_currentTarget->paused) {
            for (_currentTarget->timerIndex = 0; _currentTarget->timerIndex < _currentTarget->timers->num;
                 ++_currentTarget->timerIndex) {
                _currentTarget->currentTimer =
                    static_cast<Timer*>(_currentTarget->timers->arr[_currentTarget->timerIndex]);
                _currentTarget->currentTimerSalvaged = false;
                _currentTarget->currentTimer->update(dt);
                if (_currentTarget->currentTimerSalvaged) _currentTarget->currentTimer->release();
                _currentTarget->currentTimer = nullptr;
            }
        }
        // Read only now, unlike next in the lists above: a callback may have erased the following
        // set at once, while the current one is kept.
        auto next = std::next(it);
        if (_currentTargetSalvaged && _currentTarget->timers->num == 0) removeTimerSet(it);
        it = next;
    }

    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            UpdateEntry* next = entry->next;
            if (entry->markedForDeletion) removeUpdateFromHash(entry);
            entry = next;
        }
    }

    // Reset before the functions run, so that they can change priorities and remove entries and
    // timer sets at once.
    _updateHashLocked = false;
    _currentTarget = nullptr;

    if (_functionsPending.load(std::memory_order_acquire)) {
        std::vector<std::function<void()>> functions;
        {
            std::lock_guard<std::mutex> lock(_performMutex);
            // Taken out under the lock but run without it: a function may hand over another
            // without deadlock, and that one waits for the next tick.
            functions.swap(_functionsToPerform);
            _functionsToPerform.reserve(30);
            _functionsPending.store(false, std::memory_order_release);
        }
        for (const auto& function : functions) function();
    }
}

NS_QL_END
