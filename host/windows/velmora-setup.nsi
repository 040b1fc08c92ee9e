; The Windows installer, velmora-setup.exe. It puts velmora.scr and the model files it reads from
; its own folder into the system folder, where the Screen Saver Settings list finds screen savers
; (that list is made from the .scr files of the system and Windows folders alone), writes an
; uninstaller with its entry in Add or Remove Programs, and offers to make Velmora the current
; screen saver. The uninstaller removes exactly those files, that entry and, when the installer
; made Velmora the current screen saver and it still is, gives the one before it back.
;
; makensis -DVERSION=... -DFILES=velmora-files.nsh -DOUTFILE=velmora-setup.exe -DICON=velmora.ico
;          [-DPUBLISHER=...] velmora-setup.nsi
; FILES defines the macros InstallSaverFiles and DeleteSaverFiles (made by the build). VERSION is
; MAJOR.MINOR.PATCH; PUBLISHER, when the build names one, goes into the file's details and the
; Add or Remove Programs entry.
;
; Silent (/S): no question; /current makes Velmora the current screen saver all the same.
; The uninstaller takes /S too.

Unicode true
; 64-bit like the saver: it writes to the real system folder and the 64-bit registry, with no
; file-system or registry redirection.
Target amd64-unicode
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; Drawn at the monitor's own density rather than stretched by the system.
ManifestDPIAware true
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Velmora"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Velmora 3D screen saver setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
!ifdef PUBLISHER
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
!endif

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SAVER_PATH "$SYSDIR\velmora.scr"

Name "Velmora"
OutFile "${OUTFILE}"
; Only the uninstaller lives here; the saver's own files go to the system folder.
InstallDir "$PROGRAMFILES64\Velmora"
ShowInstDetails show
ShowUninstDetails show

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The value a user's current screen saver had before, kept in the uninstall entry; "MadeCurrent"
; says that the installer changed it.
Function MakeCurrentScreenSaver
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${IfNot} ${Errors}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "MadeCurrent" 1
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SAVER_PATH}"
  DetailPrint "Velmora is now the current screen saver"
FunctionEnd

Function OfferCurrentScreenSaver
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/current" $1
  ${IfNot} ${Errors}
    Call MakeCurrentScreenSaver
    Return
  ${EndIf}
  MessageBox MB_YESNO|MB_ICONQUESTION "Make Velmora your screen saver now?" /SD IDNO IDNO done
  Call MakeCurrentScreenSaver
done:
FunctionEnd

Section "Velmora" SecVelmora
  SetOutPath "$SYSDIR"
  !insertmacro InstallSaverFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SAVER_PATH}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!ifdef PUBLISHER
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
!endif
  ; In KiB, as Add or Remove Programs shows it.
  SectionGetSize ${SecVelmora} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  Call OfferCurrentScreenSaver
SectionEnd

; Only while Velmora is still the current screen saver: a choice the user made since stays.
Function un.GiveBackScreenSaver
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "MadeCurrent"
  ${If} $0 <> 1
    Return
  ${EndIf}
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "${SAVER_PATH}"
    Return
  ${EndIf}
  ClearErrors
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
  ${If} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.GiveBackScreenSaver
  ; A running saver keeps its file open: then it goes at the next restart.
  !insertmacro DeleteSaverFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Not /r: whatever else someone put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
