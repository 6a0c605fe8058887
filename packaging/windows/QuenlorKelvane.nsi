; The Windows installer: the program's folder into Program Files, a Start-menu shortcut, an entry
; in Windows' list of installed programs, and the school's deployment.ini beside the program, where
; the program looks for it. Made by the build (target qk_windows_installer):
;   makensis -DVERSION=... -DFOLDER=... -DICON=... -DDEPLOYMENT=school.ini|"" -DOUTFILE=... QuenlorKelvane.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NAME "QuenlorKelvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1028 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1028 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "FileDescription" "${NAME} ${VERSION}"
VIAddVersionKey /LANG=1028 "LegalCopyright" "2026 QuenlorKelvane"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "TradChinese"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Install"
    ; Windows keeps a running program's file from being replaced: installing over a running copy would
    ; leave a folder of two versions that may not start. The student is asked to close it first; a
    ; silent install ends with an error instead, leaving everything as it was.
  check_running:
    ${If} ${FileExists} "$INSTDIR\${NAME}.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\${NAME}.exe" a
        ${If} ${Errors}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NAME} 正在執行，無法更新。$\r$\n請先關閉 ${NAME}，再按「重試」。" /SD IDCANCEL IDRETRY check_running
            SetErrorLevel 2
            Abort
        ${EndIf}
        FileClose $0
    ${EndIf}
    SetOutPath "$INSTDIR"
    File /r "${FOLDER}\*.*"
!if "${DEPLOYMENT}" != ""
    File "/oname=deployment.ini" "${DEPLOYMENT}"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${NAME}.exe" "" "$INSTDIR\${NAME}.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${NAME}.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${NAME}.lnk"
    ; The folder holds what the installer put there, the update copy and the school's file; it goes as
    ; a whole only when it is the program's own folder, never a folder a student picked that held more.
    ${GetFileName} "$INSTDIR" $0
    ${If} $0 == "${NAME}"
    ${AndIf} ${FileExists} "$INSTDIR\${NAME}.exe"
        RMDir /r "$INSTDIR"
    ${Else}
        Delete "$INSTDIR\uninstall.exe"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
