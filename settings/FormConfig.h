#pragma once
// The settings dialog: the stored text in an edit box, Save to store it, and the publisher's
// links. Created by the properties run mode and shown modally; the application owns it.
#include <functional>
#include <string>

#include "platform/app/Controls.h"
#include "platform/app/Form.h"

class TFormConfig : public TForm {
 public:
  TFormConfig();

  // The controls keep the names the dialog was designed with.
  TPanel* Panel1;        // the whole client area
  TPanel* Panel2;        // the white banner panel at the top
  TImage* Image2;        // the banner picture
  TLabel* LabelSite;     // the home page link (the program's name when the build names no home page)
  TLabel* LabelMail;     // the publisher's mail link
  TLabel* Label1;        // "Download more screensavers from our home page", a link
  TPanel* Panel3;        // the raised panel below the banner
  TGroupBox* GroupBox1;  // "Settings"
  TLabel* Label3;        // "Your 3D text", the edit box's caption
  TEdit* EditText;       // the text being edited
  TButton* BitBtn2;      // Cancel
  TButton* BitBtn3;      // OK
  TButton* Button1;      // Save
  TButton* Button2;      // Close

  void FormCreate() override;
  void Button1Click();
  void BitBtn3Click();
  void BitBtn2Click();
  void Button2Click();
  void LabelMailClick();
  void LabelSiteClick();

 private:
  void CreateBanner();
  static void MakeLink(TLabel& label, const std::string& hint, std::function<void()> onClick);
  void CreateSettings();
};
