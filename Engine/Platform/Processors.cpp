/*
 * Reads the calling thread's affinity mask, strikes one processor from it and sets the result on
 * another thread.
 */
#include "Engine/Platform/Processors.h"

#include <pthread.h>
#include <sched.h>

namespace Platform
{

int CurrentProcessor()
{
    return sched_getcpu();
}

bool RunOnAllProcessorsBut(std::thread& thread, int processor)
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    if (processor >= 0 && processor < CPU_SETSIZE && CPU_ISSET(processor, &allowed))
    {
        // The processor is in the mask here, so a count of one means clearing it would leave
        // nothing.
        if (CPU_COUNT(&allowed) < 2)
            return false;
        CPU_CLR(processor, &allowed);
    }
    return pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed) == 0;
}

} // namespace Platform
