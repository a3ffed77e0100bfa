// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// What a screen reader learns of the grid. Qt's own table interface reads the view's selection
// model and its hidden sections only, but the grid keeps whole-row selection and hidden rows as
// flags in its model: through Qt's, every row found by a search read as not selected and a
// hidden row as showing. This interface reads the grid itself: the table (rows and columns as
// the grid counts them), its cells, row headers (the row numbers) and column headers, each with
// its state (selected, current, hidden rows invisible and off the screen).

#include <vector>

class QTableView;

namespace toolkit {

// Installs, once, the accessibility factory that gives every grid's view this interface.
void installGridAccessibility();

// What the view's own signals do not tell a screen reader, told as a table view tells it: the
// whole-row selection changed (a selection change within the table); rows were hidden or shown
// (their rows' data changed, and for a few rows each row header's invisible state). Nothing is
// sent while no screen reader listens.
void announceRowSelection(QTableView *view);
void announceRowVisibility(QTableView *view, const std::vector<int> &rows);

} // namespace toolkit
