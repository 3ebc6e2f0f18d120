// The guard's table of mappings and its SIGBUS handler. The handler runs
// inside the faulting read, so it only reads the table and asks the system
// for anonymous zero pages over the lost part of the mapping; the read
// then repeats and finds them.
#include "terrain/mapping_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {
// One run maps one large map; a few more leave room for tests and tools.
constexpr int most_guarded = 8;

struct Guarded {
  std::atomic<std::uintptr_t> begin{0};  // first byte of the mapping; 0 = free slot
  std::atomic<std::uintptr_t> end{0};    // one past its last byte
  std::atomic<bool> lost{false};         // a read found the file shortened
};
Guarded guarded[most_guarded];
std::mutex table_changes;  // guard_mapping and unguard_mapping, one at a time; never the handler
std::uintptr_t page_bytes = 4096;  // the system's, read when the handler is installed
struct sigaction earlier_bus_action;

void on_bus_error(int signal_number, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Guarded& g : guarded) {
    const std::uintptr_t begin = g.begin.load(), end = g.end.load();
    if (begin == 0 || at < begin || at >= end) continue;
    // Zeros from the faulting page to the mapping's end: the file now ends
    // before that page, and whatever follows it is no longer the map.
    const std::uintptr_t page = at & ~(page_bytes - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      g.lost.store(true);
      return;
    }
  }
  // Not a guarded read: what would have happened without the guard.
  if ((earlier_bus_action.sa_flags & SA_SIGINFO) != 0 && earlier_bus_action.sa_sigaction) {
    earlier_bus_action.sa_sigaction(signal_number, info, context);
  } else if (earlier_bus_action.sa_handler != SIG_DFL && earlier_bus_action.sa_handler != SIG_IGN) {
    earlier_bus_action.sa_handler(signal_number);
  } else {
    // The read repeats and ends the process with its bus error.
    signal(signal_number, SIG_DFL);
  }
}

void install_handler() {
  page_bytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action = {};
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &earlier_bus_action);
}

Guarded* slot_of(const void* begin) {
  const auto at = reinterpret_cast<std::uintptr_t>(begin);
  for (Guarded& g : guarded)
    if (at != 0 && g.begin.load() == at) return &g;
  return nullptr;
}
}  // namespace

bool guard_mapping(const void* begin, std::size_t bytes) {
  static std::once_flag installed;
  std::call_once(installed, install_handler);
  const std::lock_guard<std::mutex> one_change(table_changes);
  for (Guarded& g : guarded) {
    if (g.begin.load() != 0) continue;
    // The end and the flag before the begin that claims the slot: the
    // handler never sees a claimed slot with another mapping's end.
    g.end.store(reinterpret_cast<std::uintptr_t>(begin) + bytes);
    g.lost.store(false);
    g.begin.store(reinterpret_cast<std::uintptr_t>(begin));
    return true;
  }
  return false;
}

void unguard_mapping(const void* begin) {
  const std::lock_guard<std::mutex> one_change(table_changes);
  if (Guarded* g = slot_of(begin)) g->begin.store(0);
}

bool mapping_lost_file(const void* begin) {
  const Guarded* g = slot_of(begin);
  return g && g->lost.load();
}
