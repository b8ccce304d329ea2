/*
 * Runs a window that lists review nodes in a tree control and passes the user's clicks to a
 * presenter. Control goes both ways: commands and mouse presses call presenter_, and presenter_
 * calls back through Redraw, PumpMessages, CloseWindow and the question methods. Tree items carry
 * raw pointers into tree_, so they have to be deleted when the model is emptied, before anything
 * reads them again. The pictures are drawn in code, and the node list is shared by nodeImages_,
 * scanImages_ and the tree control, which must be switched together. Fonts, check pictures and
 * node pictures are made again when the scale changes.
 */
#include "ui/power_scan_form.h"

#include <functional>
#include <utility>
#include <vector>

#include "scan/review_tree.h"
#include "ui/paint_helpers.h"

namespace zentu {
namespace {

// Positions and sizes here are design units, turned into pixels through scale_ where they are
// used.
constexpr int kDesignWidth = 582;  // client area
constexpr int kDesignHeight = 416;
constexpr int kBandHeight = 48;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;
constexpr int kTreeIndent = 19;
// A pixel drawn in exactly this colour becomes transparent in the image list, so no picture may
// use it as a visible colour.
constexpr COLORREF kMaskColour = RGB(255, 0, 255);
// The tooltip control finds a tool by window and id together. Adding it, moving it, changing its
// text and reading it back must all use the tree's handle with this id.
constexpr UINT_PTR kRowTool = 1;

// One picture drawn on a masked background and added to the list.
void AddDrawn(HIMAGELIST list, int size, const std::function<void(HDC, const RECT&)>& draw) {
    // The bitmap is made compatible with the screen DC, not with the new memory DC, which starts
    // with a monochrome bitmap and would give a black and white picture.
    WindowDc screen(nullptr);
    HDC dc = ::CreateCompatibleDC(screen.get());
    UniqueHBitmap bitmap(::CreateCompatibleBitmap(screen.get(), size, size));
    {
        // This block ends the selection before ImageList_AddMasked is called, because the bitmap
        // must not be selected into a DC at that point. The list takes a copy, so the bitmap can
        // go when the function returns.
        SelectedObject selected(dc, bitmap.get());
        const RECT whole{0, 0, size, size};
        Fill(dc, whole, kMaskColour);
        draw(dc, whole);
    }
    ::DeleteDC(dc);
    ::ImageList_AddMasked(list, bitmap.get(), kMaskColour);
}

// Rectangle leaves out the right and bottom coordinates: a box from 1 to 14 fills pixels 1 to 13.
// The brush and pen are declared before their selections, so they are destroyed after being
// deselected.
void Box(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge) {
    UniqueHBrush brush(::CreateSolidBrush(fill));
    UniqueHPen pen(::CreatePen(PS_SOLID, 1, edge));
    SelectedObject selectedBrush(dc, brush.get());
    SelectedObject selectedPen(dc, pen.get());
    ::Rectangle(dc, left, top, right, bottom);
}

// LineTo does not draw the end point, so a line from x 4 to x 12 stops at pixel 11.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    UniqueHPen pen(::CreatePen(PS_SOLID, 1, colour));
    SelectedObject selected(dc, pen.get());
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// A folder: the tab on the left, the body below it.
void DrawFolder(HDC dc, int size, COLORREF fill, COLORREF edge) {
    // At size 16 the unit is 2: the tab spans (1,4) to (8,7) and the body (1,6) to (15,14). The
    // extra 1 on the tab makes its bottom edge share row 6 with the body's top edge, leaving no
    // double line.
    const int unit = size / 8;
    Box(dc, unit / 2, unit * 2, unit * 4, unit * 3 + 1, fill, edge);
    Box(dc, unit / 2, unit * 3, size - unit / 2, size - unit, fill, edge);
}

// Gives back the pointer that InsertNode stored in the item, or null when the tree cannot supply
// the item. The pointer is good just as long as the node stays in the model.
ReviewNode* NodeOf(HWND tree, HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    if (!TreeView_GetItem(tree, &data)) return nullptr;
    return reinterpret_cast<ReviewNode*>(data.lParam);
}

// Adds the node and then its children by recursion, with TVI_LAST keeping the model's order. The
// item stores the node's address, so the node must not move or be freed while the item exists. If
// an insertion fails, its whole branch is left out.
void InsertNode(HWND tree, HTREEITEM parent, ReviewNode& node) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    // The structure wants a writable pointer, but an insertion just reads the text and the control
    // keeps its own copy.
    insert.item.pszText = const_cast<wchar_t*>(node.Text.c_str());
    insert.item.iImage = node.ImageIndex;
    insert.item.iSelectedImage = node.SelectedIndex;
    // The state picture index sits in bits 12 to 15 of the item state: index 2 becomes 0x2000. The
    // state mask limits the change to those bits.
    insert.item.state = INDEXTOSTATEIMAGEMASK(ReviewWindowPresenter::CheckPicture(node));
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    insert.item.lParam = reinterpret_cast<LPARAM>(&node);
    HTREEITEM item = TreeView_InsertItem(tree, &insert);
    if (!item) return;
    for (size_t i = 0; i < node.ChildCount(); ++i) InsertNode(tree, item, node.Child(i));
    // Expanding has to follow the children, since an item without children cannot be expanded.
    TreeView_Expand(tree, item, TVE_EXPAND);
}

// Loops over siblings and recurses into children, so the stack grows with the depth of the tree
// and not with its row count. It writes the state picture bits alone, leaving selection and
// expansion as they are.
void RefreshItems(HWND tree, HTREEITEM item) {
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        if (const ReviewNode* node = NodeOf(tree, item))
            TreeView_SetItemState(tree, item, INDEXTOSTATEIMAGEMASK(ReviewWindowPresenter::CheckPicture(*node)),
                                  TVIS_STATEIMAGEMASK);
        RefreshItems(tree, TreeView_GetChild(tree, item));
    }
}

}  // namespace

UniqueImageList DrawCheckPictures(int size) noexcept {
    UniqueImageList list(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 0));
    if (!list) return list;
    // Setting the lowest bit makes the box odd, so it has a middle pixel. Size 16 gives 13 with
    // offset 1; size 20 gives 16, raised to 17, also with offset 1.
    const int box = (size * 13 / 16) | 1;
    const int offset = (size - box) / 2;
    const COLORREF edge = Mix(::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), 45);
    const COLORREF mark = ::GetSysColor(COLOR_HIGHLIGHT);
    // The pictures are added in state order because the position in the list is the state index.
    // Leaving out state 0 would shift the others down by one.
    for (int state = 0; state <= check_state::kPartlyChecked; ++state) {
        AddDrawn(list.get(), size, [&](HDC dc, const RECT&) {
            // Returning without drawing leaves the mask colour everywhere, which makes an empty
            // picture that still takes index 0.
            if (state == 0) return;  // state 0: no check box
            Box(dc, offset, offset, offset + box, offset + box, ::GetSysColor(COLOR_WINDOW), edge);
            if (state == check_state::kChecked) {
                // A tick from the left middle down to the lower third and up to the top right.
                UniqueHPen pen(::CreatePen(PS_SOLID, box >= 17 ? 3 : 2, mark));
                SelectedObject selected(dc, pen.get());
                // With box 13 and offset 1 the tick runs from (4,7) down to (6,10) and up to
                // (10,4).
                const POINT tick[] = {{offset + box / 4, offset + box / 2},
                                      {offset + box * 2 / 5, offset + box * 7 / 10},
                                      {offset + box * 3 / 4, offset + box / 4}};
                ::Polyline(dc, tick, 3);
            } else if (state == check_state::kPartlyChecked) {
                // For box 13 the inset is 4, so with offset 1 the filled square covers pixels 5 to
                // 9, centred in a box covering 1 to 13.
                const int inset = box / 4 + 1;
                Box(dc, offset + inset, offset + inset, offset + box - inset, offset + box - inset, mark, mark);
            }
        });
    }
    return list;
}

// The order of the four AddDrawn calls fixes the indexes of these pictures. Icons from the scan
// are appended after them, so another fixed picture would also need review_image::kFixedCount to
// change.
UniqueImageList DrawReviewNodePictures(int size) noexcept {
    UniqueImageList list(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 16, 16));
    if (!list) return list;
    const COLORREF accent = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF edge = Mix(accent, RGB(0, 0, 0), 35);
    const COLORREF folder = RGB(230, 190, 90);
    const COLORREF folderEdge = Mix(folder, RGB(0, 0, 0), 40);
    // Integer division gives 0 below size 8, so the unit is held at 1 or more here.
    const int unit = size / 8 ? size / 8 : 1;
    // Registry group: four blocks, one lifted out of the grid.
    AddDrawn(list.get(), size, [&](HDC dc, const RECT&) {
        // At size 16 a cell is 6 pixels and the fourth block fills the last place of a two by two
        // grid, set apart by its paler colour. At size 20 it stands 4 pixels to the right of that
        // place and 4 above it.
        const int cell = unit * 3;
        Box(dc, unit, size - unit - 2 * cell, unit + cell, size - unit - cell, accent, edge);
        Box(dc, unit, size - unit - cell, unit + cell, size - unit, accent, edge);
        Box(dc, unit + cell, size - unit - cell, unit + 2 * cell, size - unit, accent, edge);
        Box(dc, size - unit - cell, unit, size - unit, unit + cell, Mix(accent, window, 40), edge);
    });
    // Registry key: a folder.
    AddDrawn(list.get(), size, [&](HDC dc, const RECT&) { DrawFolder(dc, size, folder, folderEdge); });
    // Registry value: a named box with two lines of data.
    AddDrawn(list.get(), size, [&](HDC dc, const RECT&) {
        Box(dc, unit / 2, unit * 2, size - unit / 2, size - unit * 2, window, edge);
        Line(dc, unit * 2, unit * 4 - 1, size - unit * 2, unit * 4 - 1, accent);
        Line(dc, unit * 2, unit * 5, size - unit * 3, unit * 5, accent);
    });
    // File group: a page with a folded corner over a folder.
    AddDrawn(list.get(), size, [&](HDC dc, const RECT&) {
        DrawFolder(dc, size, folder, folderEdge);
        // The page is drawn after the folder so that it covers part of it.
        Box(dc, unit * 3, unit, size - unit, size - unit * 2, window, edge);
        Line(dc, size - unit * 3, unit, size - unit, unit * 3, edge);
        Line(dc, unit * 4, unit * 4, size - unit * 2, unit * 4, accent);
        Line(dc, unit * 4, unit * 5 + 1, size - unit * 2, unit * 5 + 1, accent);
    });
    return list;
}

// ImageList_AddIcon returns the new index or -1, so 0 counts as success. Without a list or an icon
// the answer is false and nothing is added.
bool TreeNodeImages::AddIcon(IconHandle icon) {
    return list_ && icon && ::ImageList_AddIcon(list_, reinterpret_cast<HICON>(icon)) >= 0;
}

// ImageList_GetIcon makes a new icon on each call, which the caller owns and must destroy. A
// missing list or an index out of range gives 0.
IconHandle TreeNodeImages::GetIcon(int index) const {
    if (!list_ || index < 0 || index >= Count()) return 0;
    return reinterpret_cast<IconHandle>(::ImageList_GetIcon(list_, index, ILD_NORMAL));
}

// presenter_ is handed platform_ and tree_, so both must stay declared before it in the class:
// members are built in declaration order, whatever this list says.
TPowerScan_Form::TPowerScan_Form(const Platform& platform, LogAppender& log)
    : platform_(platform), presenter_(platform_, tree_, log, *this) {}

TPowerScan_Form::~TPowerScan_Form() {
    // The tree control points into the model: it goes first.
    if (hwnd() && Control(power_scan_control::kTree)) TreeView_DeleteAllItems(Control(power_scan_control::kTree));
    // The window is destroyed here, while the members and this class's message handling still
    // exist. Left to the base destructor, late messages would no longer reach the overrides, and
    // the tree's subclass would hold a pointer to destroyed members.
    DestroyWindowNow();
}

bool TPowerScan_Form::Create() {
    const std::wstring caption = presenter_.Display().caption;
    if (!CreateTopLevel(kPowerScanFormClass, caption.c_str(),
                        WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN, 0, nullptr)) {
        return false;
    }
    // The design size describes the client area, so the frame is added to get the outer size. The
    // adjusted left and top turn negative, which is why width and height are taken as differences.
    // scale_ is set in OnCreate, so this has to follow the window's creation.
    RECT frame{0, 0, scale_(kDesignWidth), scale_(kDesignHeight)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd(), GWL_STYLE)), FALSE, 0);
    // The work area leaves out the taskbar and need not start at 0,0, so its own left and top are
    // added when centring.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(hwnd(), nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Replaces the list and drops the icons the scan added. Nodes filled earlier may carry indexes
// beyond the fixed pictures, which would then point at nothing, so this belongs before a scan
// fills the tree.
void TPowerScan_Form::ResetNodeImages() {
    nodeImages_ = DrawReviewNodePictures(scale_.Metric(SM_CXSMICON));
    scanImages_.Reset(nodeImages_.get());
    // Setting the list does not give it to the tree: nodeImages_ remains the owner.
    if (HWND tree = Control(power_scan_control::kTree)) TreeView_SetImageList(tree, nodeImages_.get(), TVSIL_NORMAL);
}

void TPowerScan_Form::OnCreate() {
    // The scale comes first because the picture sizes and fonts below are worked out from it.
    TakeMonitorScale();
    const ReviewWindowDisplay display = presenter_.Display();
    const HWND window = hwnd();
    HWND tree =
        ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_FULLROWSELECT |
                              TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP | TVS_NOTOOLTIPS,
                          0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(power_scan_control::kTree)),
                          ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowSubclass(tree, &TPowerScan_Form::TreeProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    // The tree's own tips are off (TVS_NOTOOLTIPS): this one says what the presenter decides, and works where
    // the tree has none (Wine).
    rowTips_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    // Without the tooltip window the form still works: its users test rowTips_ before sending to
    // it.
    if (rowTips_) {
        // The tool starts with an empty rectangle and text, so it shows nothing until
        // UpdateRowToolTip sets a row. It has no TTF_SUBCLASS flag, so TreeProcedure must relay
        // the mouse messages to it.
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = tree;
        tool.uId = kRowTool;
        tool.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(rowTips_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    ResetNodeImages();
    CreateChild(window, WC_BUTTONW, display.selectAllCaption.c_str(), BS_PUSHBUTTON | WS_TABSTOP,
                power_scan_control::kSelectAll);
    // Delete starts disabled; Redraw enables it when the presenter's display says so.
    CreateChild(window, WC_BUTTONW, display.deleteCaption.c_str(), BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED,
                power_scan_control::kDelete);
    CreateChild(window, WC_BUTTONW, display.cancelCaption.c_str(), BS_PUSHBUTTON | WS_TABSTOP,
                power_scan_control::kCancel);
    HWND progress = CreateChild(window, PROGRESS_CLASSW, L"", 0, power_scan_control::kProgress);
    ::SendMessageW(progress, PBM_SETRANGE32, 0, 100);
    CreateChild(window, WC_STATICW, L"", SS_LEFT | SS_PATHELLIPSIS | SS_NOPREFIX, power_scan_control::kDeletePath);
    ::ShowWindow(progress, SW_HIDE);
    ::ShowWindow(Control(power_scan_control::kDeletePath), SW_HIDE);
    // Passing scale_ as its own previous value makes the two dpi values equal, so the fonts and
    // check pictures are made while the node pictures, drawn just above, are not copied again. It
    // comes after the controls so that they exist when the font is handed out.
    ApplyScale(scale_);
}

void TPowerScan_Form::CreateFonts() {
    // The controls let go of the old fonts before these are deleted.
    const UniqueHFont oldFont = std::exchange(font_, CreateMessageFont(scale_));
    const UniqueHFont oldTitleFont = std::exchange(titleFont_, CreateMessageFont(scale_, FW_BOLD, 110));
    // The title font is not handed to the controls; OnPaint selects it for the header.
    GiveFontToControls(font_.get());
}

void TPowerScan_Form::ApplyScale(const DpiScale& previous) {
    CreateFonts();
    HWND tree = Control(power_scan_control::kTree);
    TreeView_SetIndent(tree, scale_(kTreeIndent));
    // The old list is held in a local until the function ends, so the tree has the new one before
    // the old one is freed.
    const UniqueImageList oldChecks = std::exchange(checkImages_, DrawCheckPictures(scale_.Metric(SM_CXSMICON)));
    TreeView_SetImageList(tree, checkImages_.get(), TVSIL_STATE);
    if (previous.dpi() != scale_.dpi()) RescaleNodeImages();
}

void TPowerScan_Form::RescaleNodeImages() {
    UniqueImageList pictures = DrawReviewNodePictures(scale_.Metric(SM_CXSMICON));
    // If the new list cannot be made, the old one stays in use: the pictures have the wrong size,
    // but the indexes still hold.
    if (!pictures) return;
    const int count = nodeImages_ ? ::ImageList_GetImageCount(nodeImages_.get()) : 0;
    // The fixed pictures were drawn afresh, so copying starts after them. The order is kept: with
    // four fixed pictures, the third icon the scan added stays at index 6.
    for (int i = review_image::kFixedCount; i < count; ++i) {
        UniqueHIcon icon(::ImageList_GetIcon(nodeImages_.get(), i, ILD_NORMAL));
        // A picture that cannot be copied still takes its place (empty), so that the nodes keep their indexes.
        if (!icon || ::ImageList_AddIcon(pictures.get(), icon.get()) < 0) {
            AddDrawn(pictures.get(), scale_.Metric(SM_CXSMICON), [](HDC, const RECT&) {});
        }
    }
    // The tree takes the new list before the old one goes.
    const UniqueImageList old = std::exchange(nodeImages_, std::move(pictures));
    // scanImages_ holds a bare handle and would otherwise point at the list freed when this
    // function returns.
    scanImages_.Reset(nodeImages_.get());
    TreeView_SetImageList(Control(power_scan_control::kTree), nodeImages_.get(), TVSIL_NORMAL);
}

// Works in design units, and place turns them into pixels. At 582 by 416 the buttons start at y
// 380, and the tree is 562 by 312 at (10,58), ending 10 above them. Delete starts at x 382 and
// Cancel at 482.
void TPowerScan_Form::Layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int width = scale_.ToDesign(client.right);
    const int height = scale_.ToDesign(client.bottom);
    auto place = [&](int id, int x, int y, int w, int h) { PlaceControl(hwnd(), id, scale_, x, y, w, h); };
    const int buttonTop = height - kMargin - kButtonHeight;
    place(power_scan_control::kTree, kMargin, kBandHeight + kMargin, width - 2 * kMargin,
          buttonTop - kBandHeight - 2 * kMargin);
    place(power_scan_control::kSelectAll, kMargin, buttonTop, kButtonWidth + 10, kButtonHeight);
    place(power_scan_control::kCancel, width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    place(power_scan_control::kDelete, width - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    // At width 582 this is 362, so the bar ends at x 372, 10 short of Delete.
    const int barWidth = width - 4 * kMargin - 2 * kButtonWidth;
    // The path and the bar lie over the place of the Select all button. Layout positions them
    // whether shown or not, and Redraw sets which are visible from the presenter's display.
    place(power_scan_control::kDeletePath, kMargin, buttonTop - 2, barWidth, 14);
    place(power_scan_control::kProgress, kMargin, buttonTop + 14, barWidth, 12);
    ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void TPowerScan_Form::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd(), &paint);
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // The band and the area below it cover the whole client area between them, so the painting
    // does not depend on an erased background. WS_CLIPCHILDREN keeps these fills off the controls.
    RECT band{0, 0, client.right, scale_(kBandHeight)};
    Fill(dc, band, ::GetSysColor(COLOR_HIGHLIGHT));
    RECT below{0, band.bottom, client.right, client.bottom};
    Fill(dc, below, ::GetSysColor(COLOR_BTNFACE));
    RECT title{scale_(kMargin + 4), 0, client.right - scale_(kMargin), band.bottom};
    SelectedObject font(dc, titleFont_.get());
    ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    const std::wstring text = presenter_.Display().title;
    // Redraw compares against this copy to tell whether the header has to be painted again.
    paintedTitle_ = text;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &title,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::EndPaint(hwnd(), &paint);
}

void TPowerScan_Form::FillTreeControl() {
    HWND tree = Control(power_scan_control::kTree);
    // The tip is cleared while the old items still exist, because it describes one of their rows.
    ForgetRowToolTip();
    ::SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    // Drawing is switched off around the deletion and insertions so that the tree does not repaint
    // for every row; the invalidation at the end shows the result once.
    TreeView_DeleteAllItems(tree);
    for (size_t i = 0; i < tree_.RootCount(); ++i) InsertNode(tree, TVI_ROOT, tree_.Root(i));
    ::SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    if (HTREEITEM first = TreeView_GetRoot(tree)) {
        TreeView_SelectItem(tree, first);
        TreeView_EnsureVisible(tree, first);
    }
    ::InvalidateRect(tree, nullptr, TRUE);
}

void TPowerScan_Form::RefreshCheckPictures() {
    HWND tree = Control(power_scan_control::kTree);
    // Without a tree control there are no items to refresh or delete.
    if (!tree) return;
    // The model empties itself after a deletion and on close; the control must not keep its pointers.
    if (tree_.Empty()) {
        ForgetRowToolTip();
        TreeView_DeleteAllItems(tree);
        return;
    }
    RefreshItems(tree, TreeView_GetRoot(tree));
}

void TPowerScan_Form::Show(HWND owner) {
    BeginShowing(owner);
    // The tree is filled before presenter_.Shown, so that a redraw during that call finds its
    // rows. Expanding an item for the first time sends TVN_ITEMEXPANDING, so filling already
    // reaches presenter_.NodeExpandedOrCollapsed through HandleMessage.
    FillTreeControl();
    ::SetWindowTextW(hwnd(), presenter_.Display().caption.c_str());
    presenter_.Shown();
    ShowWithFocus(Control(power_scan_control::kTree));
}

void TPowerScan_Form::ShowModal(HWND owner) {
    // The owner is disabled before the window appears, so it takes no input while the modal loop
    // runs. A null owner is allowed.
    if (owner) ::EnableWindow(owner, FALSE);
    Show(owner);
    RunModalLoop(showing_);
}

int TPowerScan_Form::Ask(const std::wstring& text, UINT flags) {
    const std::wstring caption = presenter_.Display().caption;
    // A handler set by the caller replaces the real message box. It must return a button id such
    // as IDYES, because AskYesNo compares against that.
    if (messageBox_) return messageBox_(hwnd(), text, caption, flags);
    return ::MessageBoxW(hwnd(), text.c_str(), caption.c_str(), flags);
}

bool TPowerScan_Form::AskYesNo(const std::wstring& question) {
    // Anything other than IDYES counts as no, including the 0 that MessageBoxW returns when it
    // fails.
    return Ask(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TPowerScan_Form::ShowMessage(const std::wstring& text) { Ask(text, MB_OK); }

// Takes the whole display from the presenter and applies it to the controls, so the presenter need
// not say what has changed.
void TPowerScan_Form::Redraw() {
    // The presenter is built before the window is, so a call may come when there is nothing to
    // draw.
    if (!hwnd()) return;
    const ReviewWindowDisplay display = presenter_.Display();
    HWND selectAll = Control(power_scan_control::kSelectAll);
    ::SetWindowTextW(selectAll, display.selectAllCaption.c_str());
    ::ShowWindow(selectAll, display.selectAllVisible ? SW_SHOWNA : SW_HIDE);
    ::EnableWindow(Control(power_scan_control::kDelete), display.deleteEnabled);
    HWND progress = Control(power_scan_control::kProgress);
    ::SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(display.progressPosition), 0);
    ::ShowWindow(progress, display.progressVisible ? SW_SHOWNA : SW_HIDE);
    HWND path = Control(power_scan_control::kDeletePath);
    ::SetWindowTextW(path, display.pathLabel.c_str());
    ::ShowWindow(path, display.pathLabelVisible ? SW_SHOWNA : SW_HIDE);
    // Just the header band is invalidated, and just when its text differs, so progress updates do
    // not repaint the rest of the window.
    if (display.title != paintedTitle_) {
        RECT client{};
        ::GetClientRect(hwnd(), &client);
        RECT band{0, 0, client.right, scale_(kBandHeight)};
        ::InvalidateRect(hwnd(), &band, FALSE);
    }
    // While a deletion runs the walk over all rows is skipped. An emptied model is the exception:
    // its items point at nodes that are gone and have to be deleted at once.
    if (!presenter_.Deleting() || tree_.Empty()) RefreshCheckPictures();
}

void TPowerScan_Form::PumpMessages() {
    MSG message{};
    // Handles what is waiting and returns when the queue is empty, without waiting for more. The
    // handlers run inside the presenter's call, so a command can arrive before that call has
    // returned.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage has taken WM_QUIT off the queue, so it is posted again for the outer loop.
        // Without the break this loop would fetch the reposted message over and over.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        DispatchLoopMessage(message);  // Esc stays live while a deletion runs
    }
}

void TPowerScan_Form::CloseWindow() {
    EndShowing();
    presenter_.Closed();
    // This comes after presenter_.Closed, so that items are dropped if that call emptied the
    // model.
    RefreshCheckPictures();
}

void TPowerScan_Form::OnCommand(int id) {
    switch (id) {
        case power_scan_control::kSelectAll:
            presenter_.ClickSelectAll();
            break;
        case power_scan_control::kDelete:
            presenter_.ClickDelete();
            // A cancelled deletion empties the model only after its last redraw: the control must not keep
            // items that point into it.
            RefreshCheckPictures();
            break;
        case power_scan_control::kCancel:
        // IDCANCEL is the id that dialog-style keyboard handling sends for Esc, so the key takes
        // the same path as the Cancel button.
        case IDCANCEL:
            presenter_.ClickCancel();
            break;
        default:
            break;
    }
}

bool TPowerScan_Form::OnTreeMouseDown(int x, int y) {
    HWND tree = Control(power_scan_control::kTree);
    TVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    TreeView_HitTest(tree, &hit);
    const bool onCheckPicture = hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON);
    // On a check picture the tree has not handled the press, so the row is selected here. The line
    // below then passes the presenter the pressed row and not the one selected before.
    if (onCheckPicture) TreeView_SelectItem(tree, hit.hItem);
    // The presenter gets the selected node, not the one under the mouse. A press on empty space
    // therefore passes the current selection with onCheckPicture false, or null when nothing is
    // selected.
    HTREEITEM selected = TreeView_GetSelection(tree);
    if (presenter_.MouseDown(selected ? NodeOf(tree, selected) : nullptr, onCheckPicture)) RefreshCheckPictures();
    return onCheckPicture;
}

void TPowerScan_Form::UpdateRowToolTip(HWND tree, POINT point) {
    TVHITTESTINFO hit{};
    hit.pt = point;
    TreeView_HitTest(tree, &hit);
    RECT row{};
    std::wstring text;
    if (const ReviewNode* node = hit.hItem ? NodeOf(tree, hit.hItem) : nullptr) {
        RECT label{};
        RECT client{};
        // TRUE asks for the rectangle of the text alone, which is compared with the client width
        // to judge whether the text is cut off.
        if (TreeView_GetItemRect(tree, hit.hItem, &label, TRUE) && ::GetClientRect(tree, &client)) {
            text = ReviewRowToolTip(*node, RowTextExtent{label.left, label.right, client.right});
        }
        // FALSE asks for the whole row, so the tip holds across its full width. With no text the
        // rectangle stays empty and the tool matches no point.
        if (!text.empty()) TreeView_GetItemRect(tree, hit.hItem, &row, FALSE);
    }
    // Moves within the same row stop here. Otherwise the TTM_POP below would run on every move and
    // keep the tip from appearing.
    if (::EqualRect(&row, &tipRow_) && text == tipText_) return;
    tipRow_ = row;
    tipText_ = std::move(text);
    if (!rowTips_) return;
    // The old row's tip goes; the new one shows after the tooltip's own delay.
    ::SendMessageW(rowTips_.get(), TTM_POP, 0, 0);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = tree;
    tool.uId = kRowTool;
    tool.rect = tipRow_;
    ::SendMessageW(rowTips_.get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<wchar_t*>(tipText_.c_str());  // the tooltip keeps its own copy
    ::SendMessageW(rowTips_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TPowerScan_Form::ForgetRowToolTip() {
    // The rows are about to change: no tip may stand for one of them.
    if (HWND tree = Control(power_scan_control::kTree)) UpdateRowToolTip(tree, POINT{-1, -1});
}

std::wstring TPowerScan_Form::RowToolTipText() const {
    HWND tree = Control(power_scan_control::kTree);
    if (!rowTips_ || !tree) return {};
    // The buffer starts zeroed, so an unanswered message reads as empty text. The last character
    // is set to zero afterwards, which limits the result to 4095 characters.
    std::vector<wchar_t> text(4096, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = tree;
    tool.uId = kRowTool;
    tool.lpszText = text.data();
    ::SendMessageW(rowTips_.get(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    text.back() = L'\0';
    return text.data();
}

LRESULT CALLBACK TPowerScan_Form::TreeProcedure(HWND tree, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR self) noexcept {
    // Wheel messages are left out because their position is in screen coordinates, while the other
    // mouse messages give client coordinates.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL) {
        auto& form = *reinterpret_cast<TPowerScan_Form*>(self);
        // The cast to short keeps the sign: 0xFFFF means -1, left of or above the tree, and not
        // 65535.
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The row is updated before the message is relayed, so the tooltip tests the point against
        // the new rectangle.
        if (message == WM_MOUSEMOVE) form.UpdateRowToolTip(tree, point);
        if (form.rowTips_) {
            POINT onScreen = point;
            ::ClientToScreen(tree, &onScreen);
            // TTM_RELAYEVENT expects a complete MSG, so one is rebuilt from the parameters, with
            // the point in screen coordinates.
            MSG relayed{tree, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), onScreen};
            ::SendMessageW(form.rowTips_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    // A double click is treated as a press, so the second of two quick clicks on a check picture
    // also reaches the presenter.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        auto& form = *reinterpret_cast<TPowerScan_Form*>(self);
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, y};
        TreeView_HitTest(tree, &hit);
        if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON)) {
            // The check picture is this window's own: the tree neither selects by drag nor expands here.
            ::SetFocus(tree);
            form.OnTreeMouseDown(x, y);
            return 0;
        }
        // Elsewhere the tree acts first (a press on a button expands), then the guard sees the press.
        const LRESULT result = ::DefSubclassProc(tree, message, wParam, lParam);
        form.OnTreeMouseDown(x, y);
        return result;
    }
    if (message == WM_MOUSEWHEEL || message == WM_VSCROLL || message == WM_HSCROLL) {
        reinterpret_cast<TPowerScan_Form*>(self)->ForgetRowToolTip();  // the rows move under the mouse
    }
    // WM_NCDESTROY is the last message a window receives, so the subclass is removed here and the
    // message is still passed on.
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(tree, &TPowerScan_Form::TreeProcedure, 1);
    return ::DefSubclassProc(tree, message, wParam, lParam);
}

LRESULT TPowerScan_Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The shared handling goes first; what it takes does not reach the cases below.
    if (LRESULT result = 0; HandleCommonMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_GETMINMAXINFO: {
            auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
            // This limit includes the frame, so the client area is a little smaller. At a client
            // width of 340 Delete starts at x 140, still clear of Select all, which ends at 110.
            limits.ptMinTrackSize = POINT{scale_(360), scale_(240)};
            return 0;
        }
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            // Both the wide and the ANSI code are accepted, since the notification format settles
            // which one arrives. Returning 0 lets the tree go on to expand or collapse.
            if (header.idFrom == power_scan_control::kTree &&
                (header.code == TVN_ITEMEXPANDINGW || header.code == TVN_ITEMEXPANDINGA)) {
                presenter_.NodeExpandedOrCollapsed();
                ForgetRowToolTip();
            }
            return 0;
        }
        case WM_CLOSE:
            // The close box acts as Cancel.
            presenter_.ClickCancel();
            // The message is not passed on, because the default handling would destroy the window,
            // while this form closes through the presenter and CloseWindow.
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace zentu
