#include "settings/FormConfig.h"

#include "assets/Assets.h"
#include "platform/app/Shell.h"
#include "platform/registry/Registry.h"
#include "settings/Publisher.h"
#include "settings/UserText.h"

namespace {

// Readable on the light lower half of the banner, as the links above it are.
constexpr TColor kDownloadLineColor = clNavy;
// On the banner where the home page would be, when the build names no publisher.
constexpr const char* kProgramName = "VELMORA";

TControlFont BannerFont(TColor color, bool underline) {
  return TControlFont{"MS Sans Serif", -13, false, underline, color};
}

}  // namespace

// The frame the window manager adds is not ours: the client area is the dialog's 442 x 387 at 96
// dpi, grown by the display's density on a denser one. The layout is made for that size alone, so
// the frame keeps it and offers only the close box.
TFormConfig::TFormConfig() : TForm(383, 310, 442, 387, "Config", fsPixelDensity) {
  SetColor(clBtnFace);
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  KeyPreview = true;
  SetProgramIcon(*this);
  Panel1 = new TPanel(*this, {0, 0, 442, 387}, bvNone);
  CreateBanner();
  CreateSettings();
}

// Without a publisher's home page the banner names the program instead, without a link, and the
// line that points to the home page goes; without an e-mail address the mail line goes.
void TFormConfig::CreateBanner() {
  Panel2 = new TPanel(*Panel1, {1, 1, 440, 144}, bvLowered, clWhite);
  Image2 = new TImage(*Panel2, {2, 2, 436, 140});
  Image2->SetPicture(LoadProgramPicture(kBannerFile));

  const std::string homePage = PublisherHomePage();
  const bool hasHomePage = !homePage.empty();
  LabelSite = new TLabel(*Panel2, {285, 17, 130, 16}, hasHomePage ? HomePageCaption(homePage) : kProgramName,
                         BannerFont(clNavy, hasHomePage));
  if (hasHomePage) MakeLink(*LabelSite, "go to " + homePage, [this] { LabelSiteClick(); });

  LabelMail = new TLabel(*Panel2, {285, 44, 129, 16}, PublisherEmail(), BannerFont(clNavy, true));
  MakeLink(*LabelMail, "send E-Mail", [this] { LabelMailClick(); });
  LabelMail->SetVisible(!PublisherEmail().empty());

  Label1 = new TLabel(*Panel2, {66, 117, 303, 16}, "Download more screensavers from our home page",
                      BannerFont(kDownloadLineColor, false));
  MakeLink(*Label1, "go to home page", [this] { LabelSiteClick(); });
  Label1->SetVisible(hasHomePage);
}

void TFormConfig::MakeLink(TLabel& label, const std::string& hint, std::function<void()> onClick) {
  label.SetHint(hint);
  label.HandCursor = true;
  label.OnClick = std::move(onClick);
}

// Children are made in tab order: the edit box, Cancel, OK, Save, then Close.
void TFormConfig::CreateSettings() {
  const TControlFont font;
  Panel3 = new TPanel(*Panel1, {1, 145, 440, 241}, bvRaised);
  GroupBox1 = new TGroupBox(*Panel3, {6, 9, 434, 89}, "Settings", font);
  Label3 = new TLabel(*GroupBox1, {8, 24, 72, 13}, "Your 3D text", TControlFont{"MS Sans Serif", -11, true});
  EditText = new TEdit(*GroupBox1, {8, 40, 313, 21}, font);

  BitBtn2 = new TButton(*GroupBox1, {132, 137, 100, 24}, "Cancel", font);
  BitBtn2->HandCursor = true;
  BitBtn2->OnClick = [this] { BitBtn2Click(); };

  BitBtn3 = new TButton(*GroupBox1, {13, 137, 100, 24}, "OK", font);
  BitBtn3->HandCursor = true;
  BitBtn3->SetDefault(true);
  BitBtn3->OnClick = [this] { BitBtn3Click(); };

  Button1 = new TButton(*GroupBox1, {344, 38, 75, 25}, "Save", font);
  Button1->SetHint("save text");
  Button1->HandCursor = true;
  Button1->OnClick = [this] { Button1Click(); };

  Button2 = new TButton(*Panel3, {188, 203, 75, 25}, "Close", font);
  Button2->HandCursor = true;
  Button2->OnClick = [this] { Button2Click(); };
}

void TFormConfig::FormCreate() {
  EditText->SetText(ReadUserText());
}

void TFormConfig::Button1Click() { WriteUserText(EditText->Text()); }

void TFormConfig::BitBtn3Click() {
  TRegistry registry;
  registry.OpenKey(kUserTextKey, true);
  registry.CloseKey();
  SetModalResult(mrOk);
}

void TFormConfig::BitBtn2Click() { Close(); }

void TFormConfig::Button2Click() { Close(); }

void TFormConfig::LabelMailClick() { ShellOpen("mailto:" + PublisherEmail()); }

void TFormConfig::LabelSiteClick() { ShellOpen(PublisherHomePage()); }
