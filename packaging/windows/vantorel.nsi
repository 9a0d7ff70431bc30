; Vantorel's setup program, in Simplified Chinese: welcome, licence, folder,
; progress and finish pages ("运行 Vantorel", and a desktop shortcut if
; ticked). It installs for the current user, with no administrator rights,
; into %LOCALAPPDATA%\Programs\Vantorel, adds a Start-menu shortcut and
; registers the uninstaller under the user's Uninstall key, so that 应用和功能
; lists it with its icon, version, size and publisher.
;
; The uninstaller removes the files it installed, one by one from the list
; the build wrote (setup-files.nsh), and a folder only when that leaves it
; empty: whatever else is in the folder (a report the user saved there) is
; never touched.
;
; Silent: "Vantorel-<version>-setup.exe /S [/DESKTOP] [/D=C:\folder]" and
; "uninstall.exe /S". /D= must come last and unquoted (NSIS's rule).
;
; makensis -INPUTCHARSET UTF8 -DBUILD_DIR=<build/win> -DFILES=<setup-files.nsh>
;          -DOUT_FILE=<setup.exe> vantorel.nsi
; BUILD_DIR's packaging/setup.nsh gives the version, publisher, icon and
; the welcome page's picture.

; A 64-bit setup for a 64-bit program (and Wine's 64-bit loader runs it).
Target amd64-unicode
ManifestDPIAware true
; bzip2: 11 MB from the 27 MB folder in 3 s of processor time; LZMA would
; save 2 MB for 30 s on every build.
SetCompressor bzip2
RequestExecutionLevel user

!include "${BUILD_DIR}/packaging/setup.nsh"
!include "${FILES}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel"
!define SHORTCUT "Vantorel.lnk"

Name "Vantorel"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\Vantorel"
; A new version goes where the last one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vantorel ${VANTOREL_VERSION}"

VIProductVersion "${VANTOREL_VERSION_QUAD}"
VIFileVersion "${VANTOREL_VERSION_QUAD}"
VIAddVersionKey /LANG=2052 "ProductName" "Vantorel"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VANTOREL_VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VANTOREL_VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "Vantorel 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${VANTOREL_PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${VANTOREL_COPYRIGHT}"

!define MUI_ICON "${VANTOREL_ICON}"
!define MUI_UNICON "${VANTOREL_ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${VANTOREL_SETUP_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantorel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 Vantorel"
; The finish page's second box makes the desktop shortcut.
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "创建桌面快捷方式"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION CreateDesktopShortcut

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "license.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Vantorel" SectionProgram
  SectionIn RO
  !insertmacro VANTOREL_INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\vantorel.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vantorel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VANTOREL_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantorel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${VANTOREL_PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SectionProgram} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; Silent installs make the desktop shortcut when asked with /DESKTOP.
  ${If} ${Silent}
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/DESKTOP" $R1
    ${IfNot} ${Errors}
      Call CreateDesktopShortcut
    ${EndIf}
  ${EndIf}
SectionEnd

Function CreateDesktopShortcut
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\vantorel.exe"
  ; The uninstaller removes it only when it was made here.
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "DesktopShortcut" 1
FunctionEnd

Section "Uninstall"
  !insertmacro VANTOREL_UNINSTALL_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "DesktopShortcut"
  ${If} $0 = 1
    Delete "$DESKTOP\${SHORTCUT}"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
