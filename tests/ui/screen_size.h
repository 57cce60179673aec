#pragma once
// Gives the offscreen platform's screen another size for the life of the object,
// so that a window test can show what a user with that screen sees.

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <gtest/gtest.h>

namespace tessaril::test {

class ScreenSize {
public:
    ScreenSize(int width, int height)
    {
        auto* native = QGuiApplication::platformNativeInterface();
        // The platform hands its functions out as untyped pointers; these are their types.
        configuration_ =
            reinterpret_cast<Read>(native->nativeResourceForIntegration("configuration"));
        set_configuration_ =
            reinterpret_cast<Write>(native->nativeResourceForIntegration("setConfiguration"));
        if (!configuration_ || !set_configuration_) {
            ADD_FAILURE() << "the platform cannot change its screen: run on offscreen";
            return;
        }
        saved_ = configuration_(native);
        resize(width, height);
    }

    ~ScreenSize()
    {
        if (!saved_.isEmpty())
            apply(saved_);
    }

    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    using Read = QJsonObject (*)(QPlatformNativeInterface*);
    using Write = void (*)(const QJsonObject&, QPlatformNativeInterface*);

    void resize(int width, int height)
    {
        QJsonObject changed = saved_;
        QJsonArray screens = changed["screens"].toArray();
        QJsonObject first = screens.at(0).toObject();
        first["width"] = width;
        first["height"] = height;
        screens.replace(0, first);
        changed["screens"] = screens;
        apply(changed);
    }

    // Sets the configuration and waits until Qt has taken the new screen size in.
    void apply(const QJsonObject& configuration)
    {
        set_configuration_(configuration, QGuiApplication::platformNativeInterface());
        const QJsonObject first = configuration["screens"].toArray().at(0).toObject();
        const QSize wanted(first["width"].toInt(), first["height"].toInt());
        const bool taken = QTest::qWaitFor(
            [&] { return QGuiApplication::primaryScreen()->size() == wanted; }, 5000);
        EXPECT_TRUE(taken) << "the screen stays "
                           << QGuiApplication::primaryScreen()->size().height() << " high";
    }

    Read configuration_ = nullptr;
    Write set_configuration_ = nullptr;
    QJsonObject saved_;
};

} // namespace tessaril::test
