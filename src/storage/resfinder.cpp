// Where the assets lie: in the folder "assets" of the package.

#include "bridge/files.h"
#include "bridge/log.h"

namespace quenvalor::storage {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import kBase{"Quen5Code.resfinder", "_BASE"};

// An absolute path stays as it is.
Object join(const Object& name) {
    return bridge::Path(kBase.get(), name);
}

// A missing picture or sound is no reason to stop the game, so its path is given all the same.
nb::str must_find(const Object& p) {
    const Object path = join(p);
    if (!Import{"os.path"}.call<bool>("exists", path)) {
        bridge::package_log.warning("Asset not found: {}", path);
    }
    return nb::str(path);
}

void init_kivy_resources() {
    const Import resource_add_path{"kivy.resources", "resource_add_path"};
    resource_add_path(nb::str(kBase.get()));
    resource_add_path(nb::str(join(nb::cast("fonts"))));
}

}  // namespace

NB_MODULE(resfinder, module) {
    const Object package = bridge::Path(module.attr("__file__")).call("resolve").get("parent");
    module.attr("_BASE") = bridge::Path(package, "assets");
    module.def("join", join, "name"_a);
    module.def("must_find", must_find, "p"_a);
    module.def("init_kivy_resources", init_kivy_resources);
}

}  // namespace quenvalor::storage
