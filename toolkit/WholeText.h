#pragma once

// A value field whose font is the designed one while its text fits, and smaller when a long
// value would not: a total of twelve digits must show whole in a field drawn for six.

class QLineEdit;

namespace toolkit {

// From now on the field follows its text; its font at the call is the designed one.
void keepTextWhole(QLineEdit *field);

// The width a line edit has for its text: inside its frame and text margins, less the margin
// and the cursor that QLineEdit keeps.
int roomForText(const QLineEdit &field);

} // namespace toolkit
