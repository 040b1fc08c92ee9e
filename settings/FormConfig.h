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

  TPanel* Panel1;
  TPanel* Panel2;
  TImage* Image2;
  TLabel* LabelSite;
  TLabel* LabelMail;
  TLabel* Label1;
  TPanel* Panel3;
  TGroupBox* GroupBox1;
  TLabel* Label3;
  TEdit* EditText;
  TButton* BitBtn2;
  TButton* BitBtn3;
  TButton* Button1;
  TButton* Button2;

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
