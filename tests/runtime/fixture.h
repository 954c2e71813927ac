#pragma once

#include "support/testwindow.h"
#include "ui/headless/driver.h"

#include "runtime/ini.h"
#include "runtime/threads.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every runtime test gets a headless view, a driver and an empty settings file.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::adoptCurrentThread();
        view.install();
        rt::IniManager().Init(dir.filePath("daruvoziro.ini"));
        rt::DANE_WATKI().clear();
    }
    void TearDown() override
    {
        for (auto &w : view.openWindows())
            rt::post(rt::Event::CloseWindow, w->thread());
        view.setAutoAnswer(true);
        EXPECT_TRUE(rt::joinAll(5000)) << "a window thread did not end";
        rt::ini::flush();   // the closed windows' places, before the folder goes
    }
    QTemporaryDir dir;
    ui::HeadlessView view;
    ui::Driver d{view};
};
