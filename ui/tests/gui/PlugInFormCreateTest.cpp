/*
 * Tests TPlugInFormRegistry, which maps a screen class to an id and builds that screen on request.
 * CreatePlugInForm returns a result with an error code, the form and its IProcShow interface. The
 * registry finds ids regardless of case, frees a created screen that lacks the interface, and
 * reports ids it does not know. A program-wide registry, PlugInFormRegistry(), collects
 * registrations made with the free RegisterPlugInForm template.
 */
#include "ui/PlugInFormRegistry.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A screen with the interface; remembers what the caller handed over.
class ShowableScreen : public QWidget, public IProcShow {
public:
    using QWidget::QWidget;
    // Returns 7, a value no other path produces, so the test can see that the call reached this
    // screen.
    int ShowDisplay(TIShowType AShowType) override
    {
        shownAs = AShowType;
        return 7;
    }
    void SetOptions(const QStringList& AOptions) override { options = AOptions; }
    QStringList options;
    // Stays -1 until ShowDisplay runs, which tells apart "not shown" from any real show type.
    int shownAs = -1;
};

// A screen without it.
class PlainScreen : public QWidget {
public:
    explicit PlainScreen(QWidget* owner) : QWidget(owner) { ++alive; }
    ~PlainScreen() override { --alive; }
    // Counts live instances, so the test can see that the registry deleted the screen it created.
    static inline int alive = 0;
};

TEST(PlugInFormCreate, RegisteredScreenIsCreatedWithItsInterface)
{
    TPlugInFormRegistry r;
    r.RegisterPlugInForm(TPlugInFormClass::of<ShowableScreen>(), QStringLiteral("BrDataSenkaku"));
    QWidget owner;
    // Registered as "BrDataSenkaku" but asked for in lower case: the lookup must ignore case.
    auto created = r.CreatePlugInForm(QStringLiteral("brdatasenkaku"), &owner);
    ASSERT_EQ(created.error, TPlugInFormRegistry::TCreateError::None);
    ASSERT_NE(created.procShow, nullptr);
    EXPECT_EQ(created.form->parentWidget(), &owner);
    created.procShow->SetOptions({QStringLiteral("SyoriType=1"), QStringLiteral("FormStyle=2")});
    EXPECT_EQ(created.procShow->ShowDisplay(istShowModal), 7);
    auto* screen = dynamic_cast<ShowableScreen*>(created.form);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownAs, istShowModal);
    EXPECT_EQ(screen->options.last(), QStringLiteral("FormStyle=2"));
}

TEST(PlugInFormCreate, ScreenWithoutInterfaceIsFreedAndReported)
{
    TPlugInFormRegistry r;
    r.RegisterPlugInForm(TPlugInFormClass::of<PlainScreen>(), QStringLiteral("Plain"));
    // No owner is given here, so if the screen were not deleted it would simply leak, and alive
    // would show it.
    auto created = r.CreatePlugInForm(QStringLiteral("Plain"));
    EXPECT_EQ(created.error, TPlugInFormRegistry::TCreateError::NoInterface);
    EXPECT_EQ(created.form, nullptr);
    // Zero means the screen built for the failed create has already been destroyed.
    EXPECT_EQ(PlainScreen::alive, 0);
}

TEST(PlugInFormCreate, UnknownIdCreatesNothing)
{
    TPlugInFormRegistry r;
    EXPECT_EQ(r.CreatePlugInForm(QStringLiteral("BrDataSenkaku")).error,
              TPlugInFormRegistry::TCreateError::NotRegistered);
}

TEST(PlugInFormCreate, ProgramRegistryTakesRegistrationsFromStartUp)
{
    RegisterPlugInForm<ShowableScreen>(QStringLiteral("BrTusinSettei"));
    auto created = PlugInFormRegistry().CreatePlugInForm(QStringLiteral("BrTusinSettei"));
    ASSERT_NE(created.procShow, nullptr);
    // The form has no owner here, so the test deletes it itself.
    delete created.form;
    // The registry is shared by the whole program, so the registration is removed to keep it out
    // of other tests.
    PlugInFormRegistry().Clear();
}

} // namespace
