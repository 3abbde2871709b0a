// The account's operations as the module offers them to Python.
#pragma once

#include "bridge/python.h"

namespace quenvalor::app::account {

void define_account_operations(nb::module_& module);

}  // namespace quenvalor::app::account
