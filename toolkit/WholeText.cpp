#include "toolkit/WholeText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

namespace toolkit {

namespace {

constexpr double smallestPoints = 5.0;
constexpr double step = 0.25;

void fit(QLineEdit *field, const QFont &designed)
{
    const QString text = field->text();
    const int room = roomForText(*field);
    QFont font = designed;
    for (double points = designed.pointSizeF();
         points > smallestPoints && QFontMetrics(font).horizontalAdvance(text) > room;
         points -= step) {
        font.setPointSizeF(points - step);
    }
    if (field->font() != font) {
        field->setFont(font);
    }
}

} // namespace

int roomForText(const QLineEdit &field)
{
    const QMargins margins = field.textMargins();
    const int frame
        = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return field.contentsRect().width() - margins.left() - margins.right() - 2 * frame - 2 * 2 - 1;
}

void keepTextWhole(QLineEdit *field)
{
    const QFont designed = field->font();
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field, designed] { fit(field, designed); });
    fit(field, designed);
}

} // namespace toolkit
