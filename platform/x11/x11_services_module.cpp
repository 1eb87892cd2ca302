// The services module's table: its own functions, for the program that loaded it.
#include "platform/x11/x11_services.h"

namespace x11 {
namespace {

// Each field is set by its name, from the list, to the function of that name: its type
// must be the field's.
#define TEVORIN_SERVICE_ENTRY(name, R, params, when) .name = &x11::name,
constexpr Services kServices{
    .version = kServicesVersion,
    .size = sizeof(Services),
    TEVORIN_SERVICES(TEVORIN_SERVICE_ENTRY)};
#undef TEVORIN_SERVICE_ENTRY

}  // namespace
}  // namespace x11

extern "C" __attribute__((visibility("default"))) const x11::Services* tevorin_services() {
  return &x11::kServices;
}
