#pragma once

#include <functional>

// Ends the application the way the database-error reporter asks for it: a call of
// QCoreApplication::exit(0) is posted to the event loop, so the caller first finishes its
// own failure path and the application ends when control is back in the message loop
// (a modal dialog open by then is closed with it). The caller sets AppTerminating.
void pcTerminateApplication();

// Tests: what pcTerminateApplication does instead of posting the exit, so that a test
// can see the request without its own event loops ending; nullptr restores the post.
void setTerminateApplicationHandler(std::function<void()> handler);
