// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The fonts that draw the families the windows name: which font Qt really loads for each, in
// every style, and that it stays so when another installed package aliases the family elsewhere.

#include "toolkit/Fonts.h"

#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::fontStandIns;
using toolkit::makeFont;

namespace {

// Set in the child process that runs under a fontconfig set-up sending every family elsewhere.
const char hostileVariable[] = "ZOREMKA_FONTS_ELSEWHERE";
const QString elsewhere = u"DejaVu Serif"_s;

} // namespace

TEST(FontStandIns, eachFamilyIsDrawnWithItsStandInInEveryStyle)
{
    ASSERT_FALSE(fontStandIns().isEmpty());
    for (const toolkit::FontStandIn &font : fontStandIns()) {
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                const QFont requested = makeFont(font.family, 12, bold, italic);
                const QFontInfo loaded(requested);
                EXPECT_EQ(loaded.family(), font.standIn)
                    << font.family.toStdString() << (bold ? " bold" : "")
                    << (italic ? " italic" : "");
                EXPECT_EQ(loaded.bold(), bold) << font.family.toStdString();
                EXPECT_EQ(loaded.italic(), italic) << font.family.toStdString();
                // Documents and dialogs keep the name the layout gave.
                EXPECT_EQ(requested.family(), font.family);
            }
        }
    }
    if (qEnvironmentVariableIsSet(hostileVariable)) {
        // In the child below: its fontconfig set-up is in force, so the stand-ins won against it.
        const QString family = fontStandIns().front().family;
        const QStringList standIns = QFont::substitutes(family);
        QFont::removeSubstitutions(family);
        const QString loaded = QFontInfo(makeFont(family, 12)).family();
        QFont::insertSubstitutions(family, standIns);
        EXPECT_EQ(loaded, elsewhere) << "the other alias is not in force";
    }
}

// A package may alias a design family to its own font (URW's fonts alias "Arial Narrow" to Nimbus
// Sans Narrow; fontconfig then prefers it). The child runs the tests above under a fontconfig
// set-up that aliases every family to DejaVu Serif, bound strongly, ahead of everything else.
// Arial's stand-in is also fontconfig's own choice, so the child checks that, without the
// stand-in, Arial now comes out as DejaVu Serif.
TEST(FontStandIns, standInsWinOverAnotherPackagesAlias)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString rules;
    for (const toolkit::FontStandIn &font : fontStandIns()) {
        rules += uR"(  <match target="pattern">
    <test name="family"><string>%1</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>%2</string></edit>
  </match>
)"_s.arg(font.family, elsewhere);
    }
    const QString config = uR"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
%1</fontconfig>
)"_s.arg(rules);
    QFile file(dir.filePath(u"fonts.conf"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config.toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, file.fileName());
    environment.insert(QString::fromLatin1(hostileVariable), u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=FontStandIns.each*"_s});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}
