#pragma once
// Which processor a thread runs on, and which ones a thread may run on.
#include <thread>

namespace Platform
{

// The processor the calling thread is running on at this moment, or -1 when
// the system cannot tell.
int CurrentProcessor();
// Lets `thread` run on every processor that the calling thread may use
// except `processor` (on all of them for -1), so that a start under a
// narrower set (taskset, a container's processors) is kept. Does nothing and
// returns false when that would leave none, or when the system refuses.
bool RunOnAllProcessorsBut(std::thread& thread, int processor);

} // namespace Platform
