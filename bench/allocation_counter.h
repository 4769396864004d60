#pragma once

// Linking allocation_counter.cpp replaces the global operator new with one that counts.
long allocationCount();
