#include "widgets/library.h"

namespace quenvalor::widgets {

void refuse(const nb::kwargs& given, const char* owner, std::initializer_list<const char*> fixed) {
    for (const char* name : fixed) {
        if (given.contains(name)) {
            throw nb::type_error(bridge::fill("{}.__init__() got multiple values for keyword "
                                              "argument '{}'",
                                              owner, name)
                                     .c_str());
        }
    }
}

}  // namespace quenvalor::widgets
