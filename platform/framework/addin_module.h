#pragma once
// The base of an add-in's module: one lives per connection of the add-in
// object to Outlook. It holds the module's settings, the host's application
// and the ribbon description; it runs the start-up event and the ribbon's
// clicks, and shows what escapes them in the error box so that nothing
// reaches the host.
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include <ocidl.h>

#include "platform/base/com.h"
#include "platform/framework/ribbon.h"

class TadxCOMAddInModule {
 public:
  TadxCOMAddInModule() = default;
  virtual ~TadxCOMAddInModule() = default;
  TadxCOMAddInModule(const TadxCOMAddInModule&) = delete;
  TadxCOMAddInModule& operator=(const TadxCOMAddInModule&) = delete;

  // Settings that the derived module gives in its constructor.
  std::wstring AddInName;
  std::wstring Description;
  // Outlook's add-in key under the machine's hive instead of the user's.
  bool RegisterForAllUsers = false;
  std::function<void(TadxCOMAddInModule* Sender)> OnAddInStartupComplete;

  // The host's application object (Outlook's Application) while connected.
  const ComPtr<IDispatch>& OutlookApp() const { return FOutlookApp; }
  const TadxRibbonTabs& RibbonTabs() const { return FRibbonTabs; }

  // What the add-in object asks of its module.
  void ConnectHost(ComPtr<IDispatch> application) { FOutlookApp = std::move(application); }
  // Fires OnAddInStartupComplete, once per module.
  void AddInStartupComplete() noexcept;
  // The customUI markup for one of Outlook's ribbons; empty for a ribbon
  // that the module does not extend.
  std::wstring GetCustomUI(std::wstring_view ribbonId) const;
  // Runs the click handler of the control with this id, unless that handler
  // is running already. False when no control has the id.
  bool RibbonClick(std::wstring_view id, IRibbonControl* ribbonControl);
  // The picture of the control with this id; null when there is no such
  // control or it has no picture.
  ComPtr<IPictureDisp> RibbonPicture(std::wstring_view id) const;

 protected:
  TadxRibbonControl& AddRibbonTab(std::wstring id);

 private:
  // Runs an event handler; what escapes it goes to the error box.
  void RunHandler(const std::function<void()>& handler) noexcept;
  void ShowException(const std::wstring& message) noexcept;

  ComPtr<IDispatch> FOutlookApp;
  TadxRibbonTabs FRibbonTabs;
  bool FStartupFired = false;
  std::set<const TadxRibbonControl*> FRunningClicks;
};
