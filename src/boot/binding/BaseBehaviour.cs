// Script-side declaration of the native window logic base. Script window classes derive
// from it; the host forwards BaseInit and Update to their overrides and reads the binding
// fields from the native object.
public class BaseBehaviour : Farsail.Script.NativeBound
{
    public string param
    {
        get { return (string)NativeMember("param"); }
    }

    public virtual void BaseInit() { }
    public virtual void Update() { }
    public virtual void BaseOpenUIName(string TipName) { }
    public virtual void Destory() { }
}
