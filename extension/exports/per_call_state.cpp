/*
 * Holds the call state in a function-local static, built on first use.
 */
#include "per_call_state.h"

PerCallState &per_call_state()
{
    static PerCallState state;
    return state;
}
