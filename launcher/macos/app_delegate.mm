// macOS only: the two answers the application delegate gives AppKit. Qt runs the
// main loop; this category adds the answers to Qt's own delegate class.
#import <AppKit/AppKit.h>

@interface NSObject (TessoryAppDelegate)
@end

@implementation NSObject (TessoryAppDelegate)
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication *)sender
{
    return YES;
}
- (BOOL)applicationSupportsSecureRestorableState:(NSApplication *)app
{
    return YES;
}
@end
