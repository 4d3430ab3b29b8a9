#pragma once
// quillon::Scheduler: per-frame updates by priority, timers of targets, and functions handed over
// from other threads, all run on the engine thread by update().
//
// Targets are known by address only and are never retained: whoever schedules for a target
// unschedules everything of it before the target goes away.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLRef.h"
#include "quillon/base/qlCArray.h"

NS_QL_BEGIN

class Scheduler;

using SEL_SCHEDULE = void (Ref::*)(float);
#define QL_SCHEDULE_SELECTOR(_SELECTOR) static_cast<::quillon::SEL_SCHEDULE>(&_SELECTOR)

// Repeat count that means "forever" (the largest unsigned 32-bit value minus one).
constexpr unsigned int QL_REPEAT_FOREVER = 0xfffffffeu;

class Timer : public Ref {
public:
    // elapsed -1 (not started); use delay when delay > 0; forever when repeat is QL_REPEAT_FOREVER.
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    // Advances the timer by dt and fires it as often as the elapsed time asks.
    void update(float dt);

    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }

    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;

protected:
    Timer() = default;
    friend class Scheduler;

    Scheduler* _scheduler = nullptr;
    float _elapsed = -1.0f;
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
    // Set when the scheduler took the timer out of its set: it fires no more, even when the
    // time left in the current update would cover further intervals.
    bool _removed = false;
};

class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector() = default;
    bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                          unsigned int repeat, float delay);
    SEL_SCHEDULE getSelector() const { return _selector; }

    void trigger(float dt) override;
    void cancel() override;

private:
    Ref* _target = nullptr;
    SEL_SCHEDULE _selector = nullptr;
};

class Scheduler : public Ref {
public:
    // The lowest priority: the action manager's update runs before every other one.
    static constexpr int PRIORITY_SYSTEM = INT32_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // One tick: per-frame updates, then timers, then deferred removals, then handed-over functions.
    void update(float dt);

    // Calls target->update(dt) every tick.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const std::function<void(float)>& callback, void* target, int priority, bool paused);

    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(void* target);
    void resumeTarget(void* target);

    // Any thread: fn runs on the engine thread, after the updates and timers of the next tick.
    void performFunctionInEngineThread(const std::function<void()>& function);
    // Any thread: the functions handed over and not yet run.
    size_t pendingFunctionCount();

private:
    struct UpdateEntry {
        UpdateEntry* prev = nullptr;
        UpdateEntry* next = nullptr;
        std::function<void(float)> callback;
        void* target = nullptr;
        int priority = 0;
        bool paused = false;
        bool markedForDeletion = false;
    };
    struct UpdateList {
        UpdateEntry* head = nullptr;
    };
    struct HashUpdateEntry {
        UpdateList* list = nullptr;
        UpdateEntry* entry = nullptr;
        void* target = nullptr;
    };
    struct TimerSet {
        qlArray* timers = nullptr;
        void* target = nullptr;
        int timerIndex = 0;
        Timer* currentTimer = nullptr;
        bool currentTimerSalvaged = false;
        bool paused = false;
    };
    using TimerSets = std::list<TimerSet>;

    void appendIn(UpdateList& list, const std::function<void(float)>& callback, void* target, bool paused);
    void priorityIn(UpdateList& list, const std::function<void(float)>& callback, void* target, int priority,
                    bool paused);
    static void unlink(UpdateList& list, UpdateEntry* entry);
    void removeUpdateFromHash(UpdateEntry* entry);
    void removeTimerSet(TimerSets::iterator set);
    TimerSet* findTimerSet(const void* target);
    static void markRemoved(Timer* timer);

    float _timeScale = 1.0f;
    UpdateList _updatesNegList;
    UpdateList _updates0List;
    UpdateList _updatesPosList;
    std::unordered_map<void*, HashUpdateEntry> _hashForUpdates;
    // Timer sets in the order they were added; the index maps a target to its set.
    TimerSets _timerSets;
    std::unordered_map<const void*, TimerSets::iterator> _hashForTimers;
    TimerSet* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updateHashLocked = false;

    std::vector<std::function<void()>> _functionsToPerform;
    std::mutex _performMutex;
    // Changed under the mutex; lets a tick with nothing handed over skip the lock.
    std::atomic<bool> _functionsPending{false};
};

NS_QL_END
