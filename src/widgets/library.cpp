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

nb::list to_list(std::initializer_list<double> numbers) {
    nb::list list;
    for (const double number : numbers) {
        list.append(number);
    }
    return list;
}

nb::list to_list(Colour colour) {
    return to_list({colour.red, colour.green, colour.blue, colour.alpha});
}

Object draw(const Object& canvas, const Object& instruction) {
    canvas.call("add", instruction);
    return instruction;
}

}  // namespace quenvalor::widgets
