#pragma once

// The calculation window's help message ("Краткое описание возможностей программы").

#include <QString>

namespace calc {

QString helpText();

} // namespace calc
