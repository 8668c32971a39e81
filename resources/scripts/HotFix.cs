// The sample script assembly of the development resource sets: the login window and the
// entry points start-up calls by name. SERVER_SET marks the server set's build of it.
using System;

public static class MainCallFix {
#if SERVER_SET
    public const string SetName = "server";
#else
    public const string SetName = "packaged";
#endif
    public static void ReLoginSetData() { Console.WriteLine("HotFix (" + SetName + "): ReLoginSetData"); }
    public static void Exit() { Console.WriteLine("HotFix (" + SetName + "): Exit"); }
    public static void LockDesc() {}
}

public class UILogin : BaseBehaviour {
    int frames;
    public override void BaseInit() { Console.WriteLine("HotFix (" + MainCallFix.SetName + "): UILogin.BaseInit"); }
    public override void Update() {
        frames++;
        if (frames == 1)
            Console.WriteLine("HotFix (" + MainCallFix.SetName + "): UILogin.Update");
    }
}
