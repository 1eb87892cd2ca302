// A services module that is not the program's own, built in several kinds for the tests of
// the module's checks (TEVORIN_FAKE_MODULE names the kind). None of its table's entries
// is set: a program that called one would crash, so a check that let it through fails.
#include "platform/x11/x11_services.h"

namespace {

const x11::Services* fakeTable() {
  static const x11::Services table = [] {
    x11::Services t{};
    t.version = x11::kServicesVersion;
    t.size = sizeof(x11::Services);
#if TEVORIN_FAKE_MODULE == 1
    // Another build: the same shape, another identity.
    t.version ^= 1;
#elif TEVORIN_FAKE_MODULE == 2
    // A table one entry shorter, as a build with one function fewer would have it.
    t.size -= sizeof(void (*)());
#endif
    // 3: this build's version and size, but no function in it.
    return t;
  }();
  return &table;
}

}  // namespace

#if TEVORIN_FAKE_MODULE != 4
extern "C" __attribute__((visibility("default"))) const x11::Services* tevorin_services() { return fakeTable(); }
#else
// 4: no entry point, only a function of another name.
extern "C" __attribute__((visibility("default"))) const x11::Services* tevorin_services_table() {
  return fakeTable();
}
#endif
