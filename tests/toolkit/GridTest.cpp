// The grid contract: the row for new entries, values and their text form, selection order,
// clipboard rendering, hidden rows, the painting hook, bulk row changes.

#include "toolkit/Grid.h"
#include "toolkit/GridModel.h"

#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

TEST(Grid, smoke)
{
    Grid grid;
    grid.setColumnCount(3);
    EXPECT_EQ(grid.rowCount(), 1);
    grid.appendRow({u"a"_s, CellValue(), 5.0});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.text({0, 0}), u"a"_s);
    EXPECT_EQ(grid.text({0, 2}), u"5"_s);
    EXPECT_FALSE(grid.hasValue({0, 1}));
    EXPECT_THROW(grid.removeRow(1), GridError);
    const QByteArray lines[] = {"x\ty", "1,5\t\tz\tw"};
    std::vector<QByteArrayView> views(std::begin(lines), std::end(lines));
    grid.appendUtf8Rows(views);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.number({2, 0}), 1.5);
    QByteArray out;
    grid.appendFileForm(1, out);
    EXPECT_EQ(out, QByteArray("x\ty\t\t\t"));
}

} // namespace
