// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Qt's own texts in Russian whatever the locale (the tests run under LC_ALL=C.UTF-8), loaded by
// the same start-up call as the program's.

#include "toolkit/QtTexts.h"

#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QtRussianTexts, loadUnderAnEnglishLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::unique_ptr<QTranslator> translator = toolkit::qtRussianTranslator();
    QLocale::setDefault(before);
    ASSERT_NE(translator, nullptr) << "qtbase_ru.qm is not installed";
    EXPECT_EQ(translator->translate("QPlatformTheme", "&Yes"), u"&Да"_s);
    EXPECT_EQ(translator->translate("QFileDialog", "Save As"), u"Сохранить как"_s);
}

TEST(QtRussianTexts, standardButtonsSpeakRussian)
{
    QMessageBox box(QMessageBox::Question, u"Вы уверены?"_s, u"Выйти?"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Да"_s);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u"&Нет"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Отмена"_s);
}
