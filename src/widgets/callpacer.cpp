// Debounced binding, for the modules and screens that bind from Python's side.

#include "bridge/pacer.h"

namespace quenvalor::widgets {
namespace {

using bridge::Object;

void bind_debounced_once(const Object& widget, const char* event, const Object& callback,
                         double pause, const nb::args& extra, const nb::kwargs& keywords) {
    widget.call("bind",
                nb::arg(event) = bridge::paced(callback, bridge::Seconds(pause), extra, keywords));
}

}  // namespace

NB_MODULE(callpacer, module) {
    module.def("bind_debounced_once", bind_debounced_once);
}

}  // namespace quenvalor::widgets
