// The desktop's one route table: ToggleRouteTable closes an open table, or opens one for a route
// (with the current voyage's plan when the route is the voyage's); RefreshRouteTable refills it
// when the route it shows changed. The desktop holds one, installs it as the route model's
// IRouteTableRefresh, and closes it on the table's notification.
#pragma once

#include "src/rps/Route.h"

class TFont;
class TPVLayout;
class TRouteTableDialog;
class TWindow;

class TRouteTableToggle : public IRouteTableRefresh {
public:
    static constexpr UINT kNotifyId = 1054;

    TRouteTableToggle(TPVLayout* layout, const TFont& font, TWindow* owner)
        : m_layout(layout), m_font(font), m_owner(owner) {}
    ~TRouteTableToggle() override;
    TRouteTableToggle(const TRouteTableToggle&) = delete;
    TRouteTableToggle& operator=(const TRouteTableToggle&) = delete;

    // Closes an open table; otherwise, with the name of a route the database holds, opens it.
    // A table that cannot be made throws its text, nothing staying open.
    void Toggle(const char* routeName);
    // The table's notification: deletes it.
    void Close();
    void RefreshRouteTable(const TRoute& route) override;

    TRouteTableDialog* Table() const { return m_table; }
    // Whether the open table shows the route of that name (the desktop closes it before it
    // deletes the route).
    bool Shows(const char* routeName) const;

private:
    TPVLayout* m_layout;
    const TFont& m_font;
    TWindow* m_owner;
    TRouteTableDialog* m_table = nullptr;
};
